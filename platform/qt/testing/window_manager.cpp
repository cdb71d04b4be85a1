#include "platform/qt/testing/window_manager.h"

#include <xcb/xcb.h>

#include <chrono>
#include <fstream>

#include "testing/tied_child.h"
#include "testing/wait_until.h"

namespace platform::testing {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);

// RandomPlacement and UsePPosition: twm would otherwise wait for a click to place each window.
// The fonts are the server's built-in one, so that no X font package is needed.
constexpr const char* kConfig =
    "RandomPlacement\n"
    "UsePPosition \"on\"\n"
    "NoGrabServer\n"
    "TitleFont \"fixed\"\n"
    "ResizeFont \"fixed\"\n"
    "MenuFont \"fixed\"\n"
    "IconFont \"fixed\"\n"
    "IconManagerFont \"fixed\"\n";

// A window manager is the one client that may redirect the root's substructure.
bool ManagesTheScreen(const std::string& displayName) {
  xcb_connection_t* connection = xcb_connect(displayName.c_str(), nullptr);
  bool managed = false;
  if (xcb_connection_has_error(connection) == 0) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (auto* reply = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, root), nullptr)) {
      managed = (reply->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
      free(reply);
    }
  }
  xcb_disconnect(connection);
  return managed;
}

}  // namespace

WindowManager::~WindowManager() {
  Stop();
}

bool WindowManager::Installed() {
  return !kt_testing::FindOnPath("twm").empty();
}

bool WindowManager::Start(const std::string& displayName) {
  const std::string program = kt_testing::FindOnPath("twm");
  if (program.empty()) return false;
  m_configDirectory = std::make_unique<kt_testing::TempDirectory>();
  m_configPath = m_configDirectory->File("twmrc");
  std::ofstream(m_configPath) << kConfig;
  m_pid = kt_testing::SpawnTiedChild({program, "-display", displayName, "-f", m_configPath});
  if (m_pid < 0) return false;
  bool ended = false;
  const bool managing = kt_testing::WaitUntil(
      [&] {
        ended = kt_testing::ReapChild(m_pid, std::chrono::milliseconds(0));
        return ended || ManagesTheScreen(displayName);
      },
      kStartLimit);
  if (managing && !ended) return true;
  if (ended) m_pid = -1;
  Stop();
  return false;
}

void WindowManager::Stop() {
  kt_testing::EndAndReap(m_pid);
  m_pid = -1;
  m_configDirectory.reset();
  m_configPath.clear();
}

}  // namespace platform::testing
