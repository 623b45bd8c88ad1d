/*
 * Describes the splash window as an undecorated 820 by 540 window of fixed size, without opening
 * it.
 */
#include "main/launch.h"

namespace quorin {

WindowSpec splash_window_spec() {
  WindowSpec splash;
  splash.label = kSplashLabel;
  splash.page = "splash.html";
  splash.title = "QUORIN KVT — Starting";
  splash.width = 820;
  splash.height = 540;
  splash.resizable = false;
  splash.decorations = false;
  splash.background = "#252e3b";
  return splash;
}

}  // namespace quorin
