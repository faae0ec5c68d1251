#pragma once

namespace eng {

/// Renames `from` to `to` unless `to` exists (false with errno EEXIST then):
/// never over another file. Uses the kernel's no-replace rename where the C
/// library has it, else renameNoReplaceByLink().
bool renameNoReplace(const char* from, const char* to);

/// The same without the kernel's no-replace rename: link `to` to `from`'s
/// file (link never replaces an existing name), then unlink `from`. Dying
/// between the two leaves both names on the same file, so nothing is lost.
/// On a file system without hard links, a rename after a check that `to` is
/// free; callers hold the store's lock there, so no writer of ours can take
/// the name between the check and the rename.
bool renameNoReplaceByLink(const char* from, const char* to);

} // namespace eng
