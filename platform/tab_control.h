// The selector's tab control: a strip of text tabs with the selection pages
// placed under it. The page on show follows the selected tab, whether the
// mouse or the keyboard selected it; Ctrl+Tab and Ctrl+Page Down (with
// Shift, or Page Up, backwards) switch tabs from anywhere in the window.
#pragma once

#include <QScrollArea>
#include <QTabBar>
#include <QWidget>
#include <array>
#include <memory>

#include "app/selection_pages.h"
#include "platform/qt_dialog_host.h"

namespace vertora {

// Tabs as wide as their text plus a small padding, as the native tab
// control draws them, so the five tab texts fit on one row.
class CompactTabBar : public QTabBar {
 public:
  explicit CompactTabBar(QWidget* parent);
};

class TabControl : public QWidget {
  Q_OBJECT

 public:
  // Builds the tab items and the page windows; page 0 is on show.
  TabControl(TAB_Ctrl& tabs, QWidget* parent);
  ~TabControl() override;

  QTabBar* tabBar() const { return bar_; }
  QtDialogHost& pageHost(int index) const { return *pageHosts_.at(index); }
  // As small as the tab strip (its scroll buttons) and a few lines of a
  // page: a window too large for the screen shrinks it and its pages scroll.
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PlacePages();
  void showSelectedPage(int index);

  TAB_Ctrl& tabs_;
  CompactTabBar* bar_;
  std::array<std::unique_ptr<QtDialogHost>, kPageCount> pageHosts_;
  std::array<QScrollArea*, kPageCount> pageViews_{};
  std::array<QSize, kPageCount> pageSizes_{};  // as designed
};

}  // namespace vertora
