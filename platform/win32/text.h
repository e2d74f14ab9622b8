// Text at the edge of the Win32 backend: the program's texts are Shift-JIS
// (code page 932), paths are UTF-8; the system's wide calls take UTF-16.
#pragma once

#include "platform/win32/handles.h"  // windows.h first

#include <string>

namespace vz::win32 {

inline std::wstring Widen(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(std::size_t(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out.data(), n);
  return out;
}

inline std::string Narrow(const std::wstring& text, UINT codePage) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

constexpr UINT kShiftJis = 932;

inline std::wstring FromUtf8(const std::string& text) { return Widen(text, CP_UTF8); }
inline std::string ToUtf8(const std::wstring& text) { return Narrow(text, CP_UTF8); }
inline std::wstring FromShiftJis(const std::string& text) { return Widen(text, kShiftJis); }
// A path as the program's texts show it: characters outside code page 932
// become the system's default character.
inline std::string PathForDisplay(const std::string& utf8Path) { return Narrow(FromUtf8(utf8Path), kShiftJis); }

}  // namespace vz::win32
