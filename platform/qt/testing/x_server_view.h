#pragma once
// The X server's own view of a test's windows, through a connection of the test's ($DISPLAY):
// the window order, the focus, whether a window is mapped, and the ICCCM request to iconify one
// that a user's click on a window manager's button sends.

#include <xcb/xcb.h>

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::testing {

class XServerView {
 public:
  XServerView() : m_connection(xcb_connect(nullptr, nullptr)) {}
  ~XServerView() { xcb_disconnect(m_connection); }
  XServerView(const XServerView&) = delete;
  XServerView& operator=(const XServerView&) = delete;

  bool Connected() const { return xcb_connection_has_error(m_connection) == 0; }
  xcb_window_t Root() const {
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
  }

  // The root's children, bottom first.
  std::vector<xcb_window_t> StackingOrder() {
    std::vector<xcb_window_t> order;
    if (auto* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, Root()), nullptr)) {
      const xcb_window_t* children = xcb_query_tree_children(tree);
      order.assign(children, children + xcb_query_tree_children_length(tree));
      std::free(tree);
    }
    return order;
  }

  // The root's child that holds the window: the window itself, or a window manager's frame.
  xcb_window_t TopLevelOf(xcb_window_t window) {
    for (;;) {
      auto* tree =
          xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
      if (tree == nullptr) return window;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == Root() || parent == XCB_NONE) return window;
      window = parent;
    }
  }

  bool Above(const QWidget& upper, const QWidget& lower) {
    const std::vector<xcb_window_t> order = StackingOrder();
    const auto u = std::find(order.begin(), order.end(), TopLevelOf(upper.winId()));
    const auto l = std::find(order.begin(), order.end(), TopLevelOf(lower.winId()));
    return u != order.end() && l != order.end() && u > l;
  }

  xcb_window_t Focus() {
    xcb_window_t focus = 0;
    if (auto* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)) {
      focus = reply->focus;
      std::free(reply);
    }
    return focus;
  }

  bool Viewable(const QWidget& window) {
    bool viewable = false;
    if (auto* reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window.winId()), nullptr)) {
      viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(reply);
    }
    return viewable;
  }

  // WM_CHANGE_STATE with IconicState, sent to the root as a window manager expects it.
  void AskToIconify(const QWidget& window) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.winId();
    event.type = Atom("WM_CHANGE_STATE");
    event.data.data32[0] = 3;  // IconicState
    xcb_send_event(m_connection, 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
  }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_atom_t atom = XCB_NONE;
    if (auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr)) {
      atom = reply->atom;
      std::free(reply);
    }
    return atom;
  }

  xcb_connection_t* m_connection;
};

}  // namespace platform::testing
