// The system's modal open-file dialog. Must not include any GTK or GL header.
#pragma once

#include <string>

// Shows a modal chooser with one filter (its name shown to the user, one glob
// pattern whose letters match in either case) and returns the full path of the chosen existing regular file in the
// local byte encoding, or "" when the user cancels or no dialog can be shown (logged).
// A typed name that is no existing regular file keeps the dialog open.
// defaultPath: when it names an existing file the chooser opens in its folder with it
// selected. Call from the main thread.
std::string ofSystemOpenFileDialog(const std::string& filterName, const std::string& filterPattern,
                                   const std::string& defaultPath = "");
