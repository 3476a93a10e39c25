// The selector's tab control: a strip of text tabs with the selection pages
// placed under it. The page on show follows the selected tab, whether the
// mouse or the keyboard selected it; Ctrl+Tab and Ctrl+Page Down (with
// Shift, or Page Up, backwards) switch tabs from anywhere in the window.
// A page's window is built the first time its tab shows: the program opens
// on page 0 and builds nothing else until it is asked for.
#pragma once

#include <QScrollArea>
#include <QTabBar>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "app/selection_pages.h"
#include "platform/window/access_keys.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {

// Tabs as the running style sizes them (its own padding: a padding of our
// choosing is lost on a style that draws by its own), never so narrow that
// the style, or a style sheet, draws a text in less room than it takes.
class CompactTabBar : public QTabBar {
 public:
  explicit CompactTabBar(QWidget* parent);

 protected:
  QSize tabSizeHint(int index) const override;
};

// Fits the tab control among `client`'s children to its pages and to
// `room`: it grows, the room allowing, until every page shows whole, and
// shrinks, its pages then scrolling, until a client of `designed` size
// fits; what lies below or right of it moves along. The client's new
// size, or nullopt with no tab control or one that cannot give up as much.
std::optional<QSize> FitTabControl(QWidget& client, QSize designed, QSize room);

class TabControl : public QWidget {
  Q_OBJECT

 public:
  // Builds the tab items, a place for each page and page 0's window, on show.
  TabControl(TAB_Ctrl& tabs, QWidget* parent);
  ~TabControl() override;

  QTabBar* tabBar() const { return bar_; }
  // The page's window, built now if its tab has not shown yet.
  QtDialogHost& pageHost(int index);
  // The page's window if it is built, else nullptr.
  QtDialogHost* builtPage(int index) const { return pageHosts_.at(index).get(); }
  // What the window left of its access keys: every page chooses its own
  // from these (only one page shows at a time), a page built later too.
  void setPageAccessKeys(const AccessKeys& keys) { pageKeys_ = keys; }
  const std::optional<AccessKeys>& pageAccessKeys() const { return pageKeys_; }
  // Room for every tab and the largest page's items, nothing cut, worked
  // out from the pages' templates whether their windows are built or not.
  QSize sizeHint() const override;
  // As small as the tab strip (its scroll buttons) and a few lines of a
  // page: a window too large for the screen shrinks it and its pages scroll.
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 signals:
  // A page's window was just built: the window around gives it its access
  // keys and puts its controls in its Tab order.
  void pageBuilt(int index);

 private:
  void PlacePages();
  void buildPage(int index);
  void showSelectedPage(int index);

  TAB_Ctrl& tabs_;
  CompactTabBar* bar_;
  std::array<std::unique_ptr<QtDialogHost>, kPageCount> pageHosts_;
  std::array<QScrollArea*, kPageCount> pageViews_{};
  std::array<QSize, kPageCount> pageSizes_{};  // what the items take
  std::optional<AccessKeys> pageKeys_;         // once the window has chosen its own
};

}  // namespace vertora
