// The wrappers of windows without an object of their own, made by CWnd::FromHandle and released
// by CWnd::deleteTemporaries. Never destroyed: the application object releases them in its
// destructor, which runs after the statics made after it.
#pragma once

#include <map>
#include <memory>

#include "platform/ui/win_types.h"

class CWnd;

namespace afx_detail {

std::map<HWND, std::unique_ptr<CWnd>>& temporaryWrappers();

}  // namespace afx_detail
