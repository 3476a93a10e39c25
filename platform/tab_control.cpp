/*
 * Shows the pages of a TAB_Ctrl under a tab strip inside a tab-widget frame. Each page gets its
 * own QtDialogHost, attached before CreatePages runs. Every page host is placed in the same
 * rectangle under the strip. Choosing a tab lets TAB_Ctrl decide through ShowPage; only when it
 * names the page to hide are the two widgets swapped. The destructor detaches the hosts from the
 * pages before the hosts themselves are destroyed.
 */
#include "platform/tab_control.h"

#include <QProxyStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include "platform/qt_text.h"

namespace vertora {
namespace {

// The desktop's style with the native tab padding: six pixels each side.
class TabPaddingStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // Twelve pixels of horizontal space in all, six on each side of the label.
    if (metric == PM_TabBarTabHSpace) return 12;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

CompactTabBar::CompactTabBar(QWidget* parent) : QTabBar(parent) {
  auto* style = new TabPaddingStyle;
  // setStyle does not take ownership, so the bar, as parent, deletes the style with itself.
  style->setParent(this);
  setStyle(style);
}

TabControl::TabControl(TAB_Ctrl& tabs, QWidget* parent)
    : QWidget(parent), tabs_(tabs), bar_(new CompactTabBar(this)) {
  // Tabs keep their natural width, with no scroll buttons and no shortened labels.
  bar_->setUsesScrollButtons(false);
  bar_->setElideMode(Qt::ElideNone);
  bar_->setExpanding(false);
  bar_->setDrawBase(false);
  for (int index = 0; index < TAB_Ctrl::PageCount; ++index) {
    bar_->addTab(ToQt(tabs_.tabText(index)));
  }
  setFocusProxy(bar_);

  for (int index = 0; index < TAB_Ctrl::PageCount; ++index) {
    SelectionPage& page = tabs_.page(index);
    pageHosts_[index] = std::make_unique<QtDialogHost>(page, this, QtDialogHost::Kind::Page);
    page.attachHost(pageHosts_[index].get());
    // Only the first page starts visible, matching the bar's first tab being current.
    pageHosts_[index]->widget()->setVisible(index == 0);
  }
  tabs_.CreatePages();
  PlacePages();
  connect(bar_, &QTabBar::currentChanged, this, [this](int index) { showSelectedPage(index); });
}

TabControl::~TabControl() {
  for (int index = 0; index < TAB_Ctrl::PageCount; ++index) tabs_.page(index).attachHost(nullptr);
}

void TabControl::showSelectedPage(int index) {
  const std::optional<int> hidden = tabs_.ShowPage(index);
  // When ShowPage gives back no page, the widgets stay as they were.
  if (!hidden) return;
  pageHosts_.at(*hidden)->widget()->hide();
  pageHosts_.at(index)->widget()->show();
}

// Under the tab strip, within the frame: the page rectangle follows the
// native rule from the client rectangle C and the first tab's rectangle R,
// right and bottom edges taken exclusive as the native rectangles are.
void TabControl::PlacePages() {
  bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
  const QRect tab = bar_->tabRect(0);
  const int left = tab.left();
  // One row below the tab's exclusive bottom; a tab at (2, 2, 60×20) gives left 2 and top 23, and
  // the page is width − 3 wide.
  const int top = tab.top() + tab.height() + 1;
  const QRect page(left, top, width() - left - 1, height() - top - 1);
  for (const auto& host : pageHosts_) {
    host->widget()->setGeometry(page);
    host->widget()->raise();
  }
}

void TabControl::resizeEvent(QResizeEvent* /*event*/) {
  PlacePages();
}

void TabControl::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  // The frame starts where the bar ends, less the style's overlap, so its top edge sits under the
  // tabs.
  frame.rect = rect().adjusted(0, bar_->height() - overlap, 0, 0);
  frame.tabBarSize = bar_->sizeHint();
  frame.shape = bar_->shape();
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

}  // namespace vertora
