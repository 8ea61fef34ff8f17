// SPDX-License-Identifier: MIT
#pragma once
// The routines of the three buttons below the code box.

namespace vorlanta {

// 清空内容: empties the input box, whose change rebuilds the code before this returns.
void ClearInput();

// 复制代码: puts the code box's text on the clipboard.
void CopyCode();

// The home-page button: starts "explorer" with the home-page address, without waiting for it.
void OpenHomePage();

}  // namespace vorlanta
