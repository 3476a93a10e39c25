#include "platform/window/tab_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/window/dialog_units.h"
#include "platform/window/qt_text.h"
#include "platform/window/screen_room.h"

namespace vertora {
namespace {

// +1 for the next tab, -1 for the previous one, 0 for a key that switches
// none: Ctrl+Tab and Ctrl+Page Down, Ctrl+Shift+Tab and Ctrl+Page Up.
int TabStep(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::ControlModifier)) return 0;
  switch (key.key()) {
    case Qt::Key_Tab:
      return key.modifiers() & Qt::ShiftModifier ? -1 : 1;
    case Qt::Key_PageDown:
      return 1;
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
      return -1;
    default:
      return 0;
  }
}

// What a page's items take, as its window would place them: the controls no
// group box frames are the page's children, at their template rectangles,
// with the margin they keep from its top left on the far sides too (the
// page then scrolls only the way they do not fit).
QSize PageItemsSize(const DialogTemplate& page, const DialogUnits& units) {
  QRect items;
  for (const ControlTemplate& control : page.controls) {
    if (control.kind == ControlKind::TabControl || FramingGroup(page, control) != nullptr) continue;
    items |= units.toPixels(control.rect);
  }
  return {items.right() + 1 + items.left(), items.bottom() + 1 + items.top()};
}

}  // namespace

CompactTabBar::CompactTabBar(QWidget* parent) : QTabBar(parent) {}

QSize CompactTabBar::tabSizeHint(int index) const {
  QSize size = QTabBar::tabSizeHint(index);
  QStyleOptionTab option;
  option.initFrom(this);
  option.shape = shape();
  option.text = tabText(index);
  option.rect = QRect(QPoint(0, 0), size);
  option.position = count() == 1 ? QStyleOptionTab::OnlyOneTab : QStyleOptionTab::Middle;
  const QRect room = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
  const int needed = fontMetrics().size(Qt::TextShowMnemonic, option.text).width();
  size.rwidth() += std::max(0, needed - room.width());
  return size;
}

TabControl::TabControl(TAB_Ctrl& tabs, QWidget* parent)
    : QWidget(parent), tabs_(tabs), bar_(new CompactTabBar(this)) {
  // Scroll buttons only where the strip is wider than the window can be.
  bar_->setUsesScrollButtons(true);
  // They are for the mouse: the keyboard moves between tabs with the arrows and Ctrl+Tab.
  for (QToolButton* scroll : bar_->findChildren<QToolButton*>())
    scroll->setFocusPolicy(Qt::NoFocus);
  bar_->setElideMode(Qt::ElideNone);
  bar_->setExpanding(false);
  bar_->setDrawBase(false);
  for (int index = 0; index < TAB_Ctrl::PageCount; ++index) {
    bar_->addTab(ToQt(tabs_.tabText(index)));
  }
  setFocusProxy(bar_);

  // The pages share a font as a rule: its units are measured once.
  std::optional<std::pair<QFont, DialogUnits>> units;
  for (int index = 0; index < TAB_Ctrl::PageCount; ++index) {
    const DialogTemplate& page = tabs_.page(index).dialogTemplate();
    const QFont font = DialogFont(page);
    if (!units || units->first != font) units.emplace(font, DialogUnits(font));
    pageSizes_[index] = PageItemsSize(page, units->second);
    // Each page scrolls in its place when the window has less room than it needs.
    auto* view = new QScrollArea(this);
    view->setFrameShape(QFrame::NoFrame);
    view->setFocusPolicy(Qt::NoFocus);
    FollowFocus(view);
    view->setVisible(index == 0);
    pageViews_[index] = view;
  }
  buildPage(0);
  tabs_.CreatePages();
  PlacePages();
  connect(bar_, &QTabBar::currentChanged, this, [this](int index) { showSelectedPage(index); });
  // The keys that switch tabs work wherever the focus is in the window.
  window()->installEventFilter(this);
}

bool TabControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (const int step = TabStep(*static_cast<QKeyEvent*>(event)); step != 0) {
      const int count = bar_->count();
      bar_->setCurrentIndex((bar_->currentIndex() + step + count) % count);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TabControl::buildPage(int index) {
  if (pageHosts_.at(index) != nullptr) return;
  SelectionPage& page = tabs_.page(index);
  pageHosts_[index] = std::make_unique<QtDialogHost>(page, this, QtDialogHost::Kind::Page);
  page.attachHost(pageHosts_[index].get());
  QWidget* shown = pageHosts_[index]->widget();
  // As large as the view, less its scroll bars, never smaller than its items.
  shown->setMinimumSize(pageSizes_[index]);
  pageViews_[index]->setWidget(shown);
  pageViews_[index]->setWidgetResizable(true);
  emit pageBuilt(index);
}

QtDialogHost& TabControl::pageHost(int index) {
  buildPage(index);
  return *pageHosts_.at(index);
}

TabControl::~TabControl() {
  for (int index = 0; index < TAB_Ctrl::PageCount; ++index) tabs_.page(index).attachHost(nullptr);
}

void TabControl::showSelectedPage(int index) {
  if (index < 0 || index >= kPageCount) return;
  buildPage(index);
  const std::optional<int> hidden = tabs_.ShowPage(index);
  if (!hidden) return;
  QWidget* oldPage = pageHosts_.at(*hidden)->widget();
  const bool focusInPage = oldPage->isAncestorOf(QApplication::focusWidget());
  pageViews_.at(index)->show();
  pageViews_.at(*hidden)->hide();
  // The focus goes with the page, to the item Tab would reach there.
  if (focusInPage) {
    for (QWidget* widget : pageHosts_.at(index)->tabChain()) {
      if (widget->focusPolicy() & Qt::TabFocus) return widget->setFocus(Qt::TabFocusReason);
    }
  }
}

// Under the tab strip, within the frame: the page rectangle follows the
// native rule from the client rectangle C and the first tab's rectangle R,
// right and bottom edges taken exclusive as the native rectangles are.
void TabControl::PlacePages() {
  bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
  const QRect tab = bar_->tabRect(0);
  const int left = tab.left();
  const int top = tab.top() + tab.height() + 1;
  const QRect page(left, top, width() - left - 1, height() - top - 1);
  for (int index = 0; index < kPageCount; ++index) {
    pageViews_[index]->setGeometry(page);
    pageViews_[index]->raise();
  }
}

QSize TabControl::sizeHint() const {
  QSize pages;
  for (const QSize& page : pageSizes_) pages = pages.expandedTo(page);
  const QRect tab = bar_->tabRect(0);
  const QSize placed = pages + QSize(tab.left() + 1, tab.bottom() + 2 + 1);  // as PlacePages does
  return placed.expandedTo(QSize(bar_->sizeHint().width() + 2, 0));  // every tab in view too
}

QSize TabControl::minimumSizeHint() const {
  constexpr int kPageLines = 6;
  return {bar_->minimumSizeHint().width() + 2,
          bar_->sizeHint().height() + kPageLines * fontMetrics().height()};
}

void TabControl::resizeEvent(QResizeEvent* /*event*/) {
  PlacePages();
}

void TabControl::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  frame.rect = rect().adjusted(0, bar_->height() - overlap, 0, 0);
  frame.tabBarSize = bar_->sizeHint();
  frame.shape = bar_->shape();
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

std::optional<QSize> FitTabControl(QWidget& client, QSize designed, QSize room) {
  auto* tabs = client.findChild<TabControl*>(QString(), Qt::FindDirectChildrenOnly);
  if (tabs == nullptr) return std::nullopt;
  const QRect placed = tabs->geometry();
  const QSize grown = placed.size().expandedTo(tabs->sizeHint()) - placed.size();
  const QSize fitted = (designed + grown).boundedTo(room);
  const QSize change = fitted - designed;  // by axis: more room, or less
  const QSize least = tabs->minimumSizeHint();
  if (placed.width() + change.width() < least.width() ||
      placed.height() + change.height() < least.height())
    return std::nullopt;
  for (QWidget* child : client.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child == tabs || child->isWindow()) continue;
    const QRect at = child->geometry();
    child->move(at.left() > placed.right() ? at.left() + change.width() : at.left(),
                at.top() > placed.bottom() ? at.top() + change.height() : at.top());
  }
  tabs->setGeometry(placed.adjusted(0, 0, change.width(), change.height()));
  return fitted;
}

}  // namespace vertora
