// SPDX-License-Identifier: MIT
// The one place that speaks Win32. In order: text conversion and the input a
// run drops, the window and dialog procedures Windows calls, then
// Win32Platform itself: the main window and its menu, painting, modal dialogs
// and their items, and the frames and input of a run.

#include "shell/win32/win32_platform.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "resources/resource_names.h"
#include "resources/templates.h"
#include "shell/frame_pacer.h"
#include "shell/main_window.h"
#include "shell/product_name.h"
#include "shell/program.h"
#include "shell/win32/dialog_template_words.h"

// Last, after every header of ours (see there).
#include "shell/win32/windows_api.h"

namespace {

constexpr const wchar_t* kWindowClassName = L"MyClass";

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  return utf8;
}

std::wstring WideLatin1(const char* text) {
  const std::vector<std::uint16_t> utf16 = Latin1ToUtf16(text);
  return std::wstring(utf16.begin(), utf16.end() - 1);
}

// Windows' 100 %: the dots per inch that dialog units and our window's
// sizes are given for.
constexpr unsigned kBaseDpi = 96;

// The dots per inch of the monitor `window` is on. GetDpiForWindow came with
// Windows 10 1607, so it is looked up rather than linked; before it, every
// monitor had the system's DPI.
unsigned WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow =
      reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr) {
    return getDpiForWindow(window);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : kBaseDpi;
}

int AtDpi(int size, unsigned dpi) {
  return MulDiv(size, static_cast<int>(dpi), kBaseDpi);
}

int AtBaseDpi(int size, unsigned dpi) {
  return MulDiv(size, kBaseDpi, static_cast<int>(dpi));
}

// The keys a run hears, and what they ask of it; a key held down is one
// press (a held Space would pause and resume).
std::optional<RunControl> RunControlOf(const MSG& message) {
  constexpr LPARAM kWasDown = LPARAM{1} << 30;
  if (message.message != WM_KEYDOWN || (message.lParam & kWasDown) != 0) {
    return std::nullopt;
  }
  switch (message.wParam) {
    case VK_SPACE:
      return RunControl::PauseOrResume;
    case VK_ADD:
    case VK_OEM_PLUS:
      return RunControl::Faster;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      return RunControl::Slower;
    case VK_END:
      return RunControl::Finish;
    case VK_ESCAPE:
      return RunControl::Stop;
    default:
      return std::nullopt;
  }
}

// While a run draws, the window takes no input, as it did when the whole run
// happened inside one command; clicks and keys from that time are dropped
// rather than replayed afterwards. The close box and Alt+F4 still get through,
// and the run's keys are heard before they are dropped.
bool IsInputDroppedDuringRun(const MSG& message) {
  if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
    return !(message.message == WM_SYSKEYDOWN && message.wParam == VK_F4);
  }
  if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
    return true;
  }
  if (message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCXBUTTONDBLCLK) {
    return message.wParam != HTCLOSE;
  }
  return false;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* platform = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (platform == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return platform->OnWindowMessage(window, message, wParam, lParam);
}

}  // namespace

// One dialog while DialogBoxIndirectParam shows it.
struct Win32OpenDialog {
  DialogHandle handle;
  DialogProc procedure;
  Program& program;
  HWND window = nullptr;
};

namespace {

// Every message from WM_INITDIALOG on goes to our procedure, as Windows gives
// it; what the procedure leaves, Windows' own dialog procedure does.
INT_PTR CALLBACK TemplateDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    reinterpret_cast<Win32OpenDialog*>(lParam)->window = window;
  }
  auto* open = reinterpret_cast<Win32OpenDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (open == nullptr) {
    return FALSE;
  }
  return open->procedure(open->program, open->handle, message, wParam) ? TRUE : FALSE;
}

}  // namespace

Win32Platform::Win32Platform(HINSTANCE__* instance) : instance_(instance) {}

Win32Platform::~Win32Platform() = default;

bool Win32Platform::CreateMainWindow(int showCommand) {
  // The icon has an image for every size Windows asks for: the title bar's
  // and the taskbar's are each taken at their own size, never scaled.
  const std::wstring iconName = Wide(kIconName);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = LoadIconW(instance_, iconName.c_str());
  windowClass.hIconSm = static_cast<HICON>(
      LoadImageW(instance_, iconName.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClassName;
  if (RegisterClassExW(&windowClass) == 0) {
    return false;
  }

  HMENU menu = CreateMenu();
  if (const MenuTemplate* menuTemplate = FindMenu(kMenuName)) {
    for (const MenuItemTemplate& item : menuTemplate->items) {
      AppendMenuW(menu, MF_STRING, item.command, WideLatin1(item.text).c_str());
    }
  }
  window_ = CreateWindowExW(0, kWindowClassName, Wide(kProductName).c_str(), WS_OVERLAPPEDWINDOW,
                            kMainWindowX, kMainWindowY, kMainWindowOuterWidth,
                            kMainWindowOuterHeight, nullptr, menu, instance_, this);
  if (window_ == nullptr) {
    return false;
  }
  // The window's place and size are given at 100 %; the picture scales too.
  dpi_ = WindowDpi(window_);
  if (dpi_ != kBaseDpi) {
    SetWindowPos(window_, nullptr, AtDpi(kMainWindowX, dpi_), AtDpi(kMainWindowY, dpi_),
                 AtDpi(kMainWindowOuterWidth, dpi_), AtDpi(kMainWindowOuterHeight, dpi_),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FitClientArea();
  ShowWindow(window_, showCommand);
  return true;
}

// 640 x 480 leaves the whole drawing in view with Windows 95's frame; where
// the frame or the menu bar is larger, the window grows just enough.
void Win32Platform::FitClientArea() {
  RECT client{};
  RECT outer{};
  GetClientRect(window_, &client);
  GetWindowRect(window_, &outer);
  const int missingWidth = std::max(0, AtDpi(kClientWidth, dpi_) - static_cast<int>(client.right));
  const int missingHeight =
      std::max(0, AtDpi(kClientHeight, dpi_) - static_cast<int>(client.bottom));
  if (missingWidth > 0 || missingHeight > 0) {
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + missingWidth,
                 outer.bottom - outer.top + missingHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int Win32Platform::RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

std::intptr_t Win32Platform::OnWindowMessage(HWND__* window, std::uint32_t message,
                                             std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_COMMAND:
      OnMenuCommand(wParam);
      return 0;
    case WM_CLOSE:
      OnCloseRequested();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DESTROY:
      if (program_ != nullptr) {
        MainWndProc(*program_, WM_DESTROY, wParam);
      } else {
        PostQuit(0);
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The picture lives in the canvas; painting only copies it, scaled as the Qt
// edition scales it: by the largest whole factor that fits the client area at
// 100 %, then by the DPI's ratio, each screen pixel taking the canvas pixel
// under its centre. Edges stay hard at 125 % and 150 % too; whatever the
// picture leaves of the client area is black.
void Win32Platform::OnPaint() {
  PAINTSTRUCT paint{};
  HDC context = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  const double ratio = static_cast<double>(dpi_) / kBaseDpi;
  const int factor = WholeFactor(AtBaseDpi(client.right, dpi_), AtBaseDpi(client.bottom, dpi_),
                                 kClientWidth, kClientHeight);
  const double scale = factor * ratio;
  const int width = static_cast<int>(std::lround(canvas_.width() * scale));
  const int height = static_cast<int>(std::lround(canvas_.height() * scale));
  const std::uint32_t* pixels =
      ScreenPixels(width, height, scale,
                   {static_cast<int>(paint.rcPaint.left), static_cast<int>(paint.rcPaint.top),
                    static_cast<int>(paint.rcPaint.right), static_cast<int>(paint.rcPaint.bottom)});
  BITMAPINFO bitmap{};
  bitmap.bmiHeader.biSize = sizeof(bitmap.bmiHeader);
  bitmap.bmiHeader.biWidth = width;
  // A negative height puts the top row first, as the canvas stores it; its
  // 0xFFRRGGBB words are a 32-bit DIB's blue, green, red bytes.
  bitmap.bmiHeader.biHeight = -height;
  bitmap.bmiHeader.biPlanes = 1;
  bitmap.bmiHeader.biBitCount = 32;
  bitmap.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(context, 0, 0, width, height, 0, 0, width, height, pixels, &bitmap, DIB_RGB_COLORS,
                SRCCOPY);
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT right{width, 0, client.right, client.bottom};
  const RECT below{0, height, width, client.bottom};
  FillRect(context, &right, black);
  FillRect(context, &below, black);
  EndPaint(window_, &paint);
}

const std::uint32_t* Win32Platform::ScreenPixels(int width, int height, double scale,
                                                 PixelSpan area) {
  if (width == canvas_.width() && height == canvas_.height()) {
    return canvas_.pixels();
  }
  if (scaledWidth_ != width || scaledBy_ != scale ||
      scaled_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    scaled_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    scaledWidth_ = width;
    scaledBy_ = scale;
    scaler_.Fit(canvas_.width(), canvas_.height(), width, height, scale);
    area = {0, 0, width, height};
  }
  scaler_.Scale(canvas_.pixels(), canvas_.width(), scaled_.data(), width, area);
  return scaled_.data();
}

void Win32Platform::OnDpiChanged(unsigned dpi, const void* suggestedRect) {
  dpi_ = dpi;
  const auto* suggested = static_cast<const RECT*>(suggestedRect);
  SetWindowPos(window_, nullptr, suggested->left, suggested->top,
               suggested->right - suggested->left, suggested->bottom - suggested->top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, TRUE);
}

void Win32Platform::OnMenuCommand(std::uintptr_t wParam) {
  if (program_ != nullptr) {
    program_->gate.Menu(*program_, static_cast<std::uint16_t>(wParam & 0xFFFF));
  }
}

void Win32Platform::OnCloseRequested() {
  if (program_ == nullptr) {
    DestroyMainWindow();
    return;
  }
  program_->gate.Close(*program_);
  heard_ = true;
}

void Win32Platform::ShowDialog(const DialogTemplate& dialog, DialogProc procedure,
                               Program& program) {
  const std::vector<std::uint16_t> words = DialogTemplateWords(dialog);
  Win32OpenDialog open{nextHandle_++, procedure, program};
  openDialogs_.push_back(&open);
  DialogBoxIndirectParamW(instance_, reinterpret_cast<const DLGTEMPLATE*>(words.data()), window_,
                          TemplateDialogProc, reinterpret_cast<LPARAM>(&open));
  openDialogs_.pop_back();
}

HWND__* Win32Platform::FindDialogWindow(DialogHandle dialog) const {
  for (const Win32OpenDialog* open : openDialogs_) {
    if (open->handle == dialog) {
      return open->window;
    }
  }
  return nullptr;
}

void Win32Platform::SetItemText(DialogHandle dialog, std::uint16_t item, std::string_view text) {
  if (HWND window = FindDialogWindow(dialog)) {
    SetDlgItemTextW(window, item, Wide(text).c_str());
  }
}

std::string Win32Platform::GetItemText(DialogHandle dialog, std::uint16_t item) {
  HWND window = FindDialogWindow(dialog);
  HWND control = window != nullptr ? GetDlgItem(window, item) : nullptr;
  if (control == nullptr) {
    return {};
  }
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

void Win32Platform::EndDialog(DialogHandle dialog) {
  if (HWND window = FindDialogWindow(dialog)) {
    ::EndDialog(window, 0);
  }
}

void Win32Platform::ShowMessage(DialogHandle owner, std::string_view title, std::string_view text) {
  HWND ownerWindow = FindDialogWindow(owner);
  MessageBoxW(ownerWindow != nullptr ? ownerWindow : window_, Wide(text).c_str(),
              Wide(title).c_str(), MB_OK | MB_ICONWARNING);
}

void Win32Platform::SendCommand(std::uint16_t command) {
  if (program_ != nullptr) {
    MainWndProc(*program_, WM_COMMAND, command);
  }
}

void Win32Platform::Erase() {
  canvas_.EraseToBlack();
  InvalidateRect(window_, nullptr, TRUE);
}

void Win32Platform::Present() {
  InvalidateRect(window_, nullptr, FALSE);
}

void Win32Platform::PresentFrame() {
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
}

void Win32Platform::WaitForInput(std::int64_t until) {
  heard_ = false;
  PumpDuringRun();
  for (;;) {
    const std::int64_t left = until - Nanoseconds();
    if (heard_ || left <= 0) {
      return;
    }
    constexpr std::int64_t kLongestWaitMs = 0x7FFFFFFE;
    const DWORD ms = until == kNever ? INFINITE
                                     : static_cast<DWORD>(std::min<std::int64_t>(
                                           (left + 999'999) / 1'000'000, kLongestWaitMs));
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpDuringRun();
  }
}

void Win32Platform::ShowRunState(RunState state) {
  SetWindowTextW(window_, Wide(WindowTitle(state)).c_str());
}

void Win32Platform::PumpDuringRun() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Not ours to take: the message loop ends the program with it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (const std::optional<RunControl> control = RunControlOf(message);
        control && program_ != nullptr) {
      program_->pacer.Control(*control);
      heard_ = true;
    }
    if (IsInputDroppedDuringRun(message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Platform::DestroyMainWindow() {
  DestroyWindow(window_);
}

void Win32Platform::PostQuit(int exitCode) {
  PostQuitMessage(exitCode);
}
