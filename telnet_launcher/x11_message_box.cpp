/*
 * Shows a modal box drawn with plain Xlib calls and blocks until the user closes it. The
 * constructor measures the text, fixes the geometry and creates the window and its resources; Run
 * maps it and handles its events; the destructor releases everything. Drawing and hit testing
 * share the geometry computed once at construction, so the window must keep its size. Some
 * requests can fail harmlessly when the window vanishes early, which relies on the counting X
 * error handler being installed.
 */
#include "telnet_launcher/x11_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace launcher {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr int kMinimumWidth = 240;
constexpr const char* kButtonLabel = "OK";

// Splits at each newline and keeps empty lines: "a\n" gives "a" and "", and an empty text gives
// one empty line, so the result is never empty.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// Gives the pixel value of a named colour, or the fallback when the server doesn't know the name
// or can't allocate it.
unsigned long NamedColor(Display* display, const char* name, unsigned long fallback) {
  XColor exact, screen;
  const Colormap colormap = DefaultColormap(display, DefaultScreen(display));
  if (XAllocNamedColor(display, colormap, name, &screen, &exact)) return screen.pixel;
  return fallback;
}

int TextWidth(XFontStruct* font, const std::string& text) {
  return XTextWidth(font, text.c_str(), static_cast<int>(text.size()));
}

// Window, drawing resources and geometry of one box; released by the destructor.
class BoxWindow {
 public:
  BoxWindow(Display* display, const X11Atoms& atoms, const std::string& text,
            const std::string& caption)
      : m_display(display), m_atoms(atoms), m_lines(Lines(text)) {
    const int screen = DefaultScreen(display);
    m_font = XLoadQueryFont(display, "fixed");
    // Records which way the font was obtained, because the destructor must release the two kinds
    // differently.
    m_ownsFont = m_font != nullptr;
    if (!m_font) m_font = XQueryFont(display, XGContextFromGC(DefaultGC(display, screen)));
    m_lineHeight = m_font->ascent + m_font->descent;
    int textWidth = 0;
    for (const std::string& line : m_lines)
      textWidth = std::max(textWidth, TextWidth(m_font, line));
    // The text area is at least as tall as the icon beside it. One line of height 13 gives 32, so
    // the box is 16 * 3 + 32 + 28 = 108 high and the button starts at 108 - 16 - 28 = 64.
    const int textHeight = std::max(static_cast<int>(m_lines.size()) * m_lineHeight, kIconSize);
    // The three margins lie left of the icon, between icon and text, and right of the text. Text
    // 100 wide needs 180 and is raised to 240; text 300 wide gives 380.
    m_width = std::max(kMargin * 3 + kIconSize + textWidth, kMinimumWidth);
    m_height = kMargin * 3 + textHeight + kButtonHeight;
    m_buttonX = (m_width - kButtonWidth) / 2;
    m_buttonY = m_height - kMargin - kButtonHeight;

    m_black = BlackPixel(display, screen);
    m_white = WhitePixel(display, screen);
    m_red = NamedColor(display, "red3", m_black);
    m_grey = NamedColor(display, "grey85", m_white);
    // Centres the box; one larger than the screen starts at 0, so that its top left corner stays
    // visible.
    const int x = std::max(0, (DisplayWidth(display, screen) - m_width) / 2);
    const int y = std::max(0, (DisplayHeight(display, screen) - m_height) / 2);
    m_window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, m_width, m_height, 1,
                                   m_black, m_white);
    m_gc = XCreateGC(display, m_window, 0, nullptr);
    XSetFont(display, m_gc, m_font->fid);
    Describe(caption, x, y);
    // Events are selected before Run maps the window, or the first MapNotify and Expose could be
    // missed.
    XSelectInput(
        display, m_window,
        ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  }

  ~BoxWindow() {
    XFreeGC(m_display, m_gc);
    XDestroyWindow(m_display, m_window);
    // XFreeFont also closes the font on the server, which suits only a font loaded here; for the
    // default font just the local description is freed.
    if (m_ownsFont)
      XFreeFont(m_display, m_font);
    else
      XFreeFontInfo(nullptr, m_font, 1);
    // The box is gone from the screen before the caller goes on (and shows the next box).
    XSync(m_display, False);
  }

  // A copy would release the same window, graphics context and font twice.
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;

  Window Id() const { return m_window; }

  // Runs until the box is closed.
  void Run() {
    XMapRaised(m_display, m_window);
    bool pressed = false;
    for (;;) {
      XEvent event;
      // Blocks until an event for this window arrives and takes only that one out of the queue.
      XIfEvent(m_display, &event, IsForWindow, reinterpret_cast<XPointer>(&m_window));
      switch (event.type) {
        case Expose:
          // Expose events come in series with count falling to 0; Draw repaints the whole box, so
          // once at the last is enough.
          if (event.xexpose.count == 0) Draw(pressed);
          break;
        // Focus is requested only now because the server rejects it for a window that is not
        // viewable.
        case MapNotify:
          // Without a window manager nobody else gives the box the keyboard.
          XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
          break;
        case KeyPress:
          // Index 0 gives the keysym without modifiers, so Shift or Caps Lock makes no difference.
          if (ClosesBox(XLookupKeysym(&event.xkey, 0))) return;
          break;
        case ButtonPress:
          // A press only arms the button; the box closes when the release is on it too, so
          // dragging off before letting go cancels the click.
          pressed = event.xbutton.button == Button1 && OnButton(event.xbutton.x, event.xbutton.y);
          Draw(pressed);
          break;
        case ButtonRelease:
          if (pressed && OnButton(event.xbutton.x, event.xbutton.y)) return;
          pressed = false;
          Draw(pressed);
          break;
        // The window was destroyed from elsewhere and no further events would come, so waiting on
        // would hang.
        case DestroyNotify:
          return;
        case ClientMessage:
          if (event.xclient.message_type == m_atoms.wmProtocols &&
              static_cast<Atom>(event.xclient.data.l[0]) == m_atoms.wmDeleteWindow)
            return;
          break;
        default:
          break;
      }
    }
  }

 private:
  // XIfEvent runs this while it searches the queue, so it must not call Xlib itself.
  static Bool IsForWindow(Display*, XEvent* event, XPointer window) {
    return event->xany.window == *reinterpret_cast<Window*>(window) ? True : False;
  }

  static bool ClosesBox(KeySym key) {
    return key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space;
  }

  // The right and bottom edges are exclusive: with m_buttonX at 80, x from 80 to 159 is on the
  // button.
  bool OnButton(int x, int y) const {
    return x >= m_buttonX && x < m_buttonX + kButtonWidth && y >= m_buttonY &&
           y < m_buttonY + kButtonHeight;
  }

  void Describe(const std::string& caption, int x, int y) {
    XStoreName(m_display, m_window, caption.c_str());
    XChangeProperty(m_display, m_window, m_atoms.netWmName, m_atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()),
                    static_cast<int>(caption.size()));
    XClassHint classHint;
    classHint.res_name = const_cast<char*>("telnetlauncher");
    classHint.res_class = const_cast<char*>(kMessageBoxClass);
    XSetClassHint(m_display, m_window, &classHint);
    // Equal minimum and maximum sizes ask the window manager not to resize the box, whose layout
    // is never recomputed.
    XSizeHints* size = XAllocSizeHints();
    size->flags = PPosition | PSize | PMinSize | PMaxSize;
    size->x = x;
    size->y = y;
    size->width = size->min_width = size->max_width = m_width;
    size->height = size->min_height = size->max_height = m_height;
    XSetWMNormalHints(m_display, m_window, size);
    XFree(size);
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(m_display, m_window, hints);
    XFree(hints);
    // Announcing WM_DELETE_WINDOW makes a window manager send the message Run handles; without it,
    // closing the box commonly cuts the whole X connection.
    Atom protocols[] = {m_atoms.wmDeleteWindow};
    XSetWMProtocols(m_display, m_window, protocols, 1);
    XChangeProperty(m_display, m_window, m_atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&m_atoms.netWmWindowTypeDialog), 1);
  }

  void Draw(bool pressed) {
    XClearWindow(m_display, m_window);
    // The error icon: a red disc with a white cross.
    XSetForeground(m_display, m_gc, m_red);
    // Xlib counts angles in 64ths of a degree, so 360 * 64 is a full circle.
    XFillArc(m_display, m_window, m_gc, kMargin, kMargin, kIconSize, kIconSize, 0, 360 * 64);
    XSetForeground(m_display, m_gc, m_white);
    XSetLineAttributes(m_display, m_gc, 3, LineSolid, CapRound, JoinRound);
    // The cross is inset by 10 from the icon's edges, running between 26 and 38 on both axes.
    const int a = kMargin + 10, b = kMargin + kIconSize - 10;
    XDrawLine(m_display, m_window, m_gc, a, a, b, b);
    XDrawLine(m_display, m_window, m_gc, a, b, b, a);

    XSetForeground(m_display, m_gc, m_black);
    XSetLineAttributes(m_display, m_gc, 1, LineSolid, CapButt, JoinMiter);
    const int textX = kMargin * 2 + kIconSize;
    // XDrawString takes the baseline, not the top: with an ascent of 11 the first line sits at 27.
    int baseline = kMargin + m_font->ascent;
    for (const std::string& line : m_lines) {
      XDrawString(m_display, m_window, m_gc, textX, baseline, line.c_str(),
                  static_cast<int>(line.size()));
      baseline += m_lineHeight;
    }

    XSetForeground(m_display, m_gc, pressed ? m_grey : m_white);
    XFillRectangle(m_display, m_window, m_gc, m_buttonX, m_buttonY, kButtonWidth, kButtonHeight);
    XSetForeground(m_display, m_gc, m_black);
    XSetLineAttributes(m_display, m_gc, 2, LineSolid, CapButt, JoinMiter);
    // XDrawRectangle reaches one pixel beyond the width and height it is given, hence the - 1.
    XDrawRectangle(m_display, m_window, m_gc, m_buttonX, m_buttonY, kButtonWidth - 1,
                   kButtonHeight - 1);
    const int labelWidth = TextWidth(m_font, kButtonLabel);
    // Centres the label by its ascent and descent: with 11 and 2 the baseline is (28 + 11 - 2) / 2
    // = 18 below the button's top.
    XDrawString(m_display, m_window, m_gc, m_buttonX + (kButtonWidth - labelWidth) / 2,
                m_buttonY + (kButtonHeight + m_font->ascent - m_font->descent) / 2, kButtonLabel,
                static_cast<int>(std::strlen(kButtonLabel)));
    XFlush(m_display);
  }

  Display* m_display;
  X11Atoms m_atoms;
  std::vector<std::string> m_lines;
  XFontStruct* m_font = nullptr;
  bool m_ownsFont = false;
  int m_lineHeight = 0;
  int m_width = 0;
  int m_height = 0;
  int m_buttonX = 0;
  int m_buttonY = 0;
  unsigned long m_black = 0;
  unsigned long m_white = 0;
  // Holds black if the server could not supply the colour, as m_grey then holds white.
  unsigned long m_red = 0;
  unsigned long m_grey = 0;
  Window m_window = None;
  GC m_gc = nullptr;
};

}  // namespace

// Returns only after the box's destructor has run; the style has no effect.
int ShowX11MessageBox(Display* display, const X11Atoms& atoms, const std::string& text,
                      const std::string& caption, unsigned /*style*/) {
  BoxWindow box(display, atoms, text, caption);
  box.Run();
  return platform::kAnswerOk;
}

// The atoms are captured by value, so the caller's copy may go away; the display is kept as a
// pointer.
platform::MessageBoxPresenter X11MessageBoxPresenter(Display* display, const X11Atoms& atoms) {
  return [display, atoms](const platform::MessageBoxRequest& request) {
    return ShowX11MessageBox(display, atoms, request.text, request.caption, request.style);
  };
}

}  // namespace launcher
