// Tests of the open-file dialog, driven with xdotool under Xvfb as a person would:
// choosing, cancelling, the filter's listing, names that are no existing file, the
// default file, the process locale left alone, and no display at all.
// Must not include any GTK or GL header.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ofSystemUtils.h"

namespace fs = std::filesystem;

namespace {

std::string folder;

std::string inFolder(const std::string& name) { return folder + "/" + name; }

// Runs on its own thread while the main thread sits in the dialog: waits for the
// dialog, focuses it, then runs the given xdotool steps ($W is the dialog window).
std::thread drive(const std::string& steps) {
    const std::string script =
        "W=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$' | head -1); "
        "[ -n \"$W\" ] || exit 1; xdotool windowfocus --sync $W; sleep 0.3; " +
        steps;
    return std::thread([script] {
        const std::string command = "bash -c '" + [&] {
            std::string quoted;
            for (char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            return quoted;
        }() + "' >/dev/null 2>&1";
        std::system(command.c_str());
    });
}

std::string typePath(const std::string& path) {
    return "xdotool key ctrl+l; sleep 0.3; xdotool key ctrl+a; xdotool type --delay 40 '" + path +
           "'; sleep 0.3; ";
}

// Presses the key until the dialog is gone, or gives up after a few tries.
std::string pressUntilGone(const std::string& key) {
    return "for i in $(seq 1 15); do xdotool search --onlyvisible --name '^Open$' >/dev/null || exit 0; "
           "xdotool key " +
           key + "; sleep 0.4; done; ";
}

std::string runDialog(const std::string& steps, const std::string& defaultPath = "") {
    std::thread driver = drive(steps);
    std::string chosen = ofSystemOpenFileDialog("(*.txt)", "*.txt", defaultPath);
    driver.join();
    return chosen;
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
};

}  // namespace

TEST_F(FileDialogTest, choosingAnExistingFileReturnsItsFullPath) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"piece.txt", "piece.txt"},
        {"notes.csv", "notes.csv"},  // the filter limits the list, not what may be typed
        {"sub/inner piece.txt", "sub/inner piece.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(runDialog(typePath(inFolder(c.typed)) + pressUntilGone("Return")), inFolder(c.expected));
    }
}

// The list shows descriptions whatever the case of ".txt", and only those: entering a folder
// selects its first listed file, which Return opens.
TEST_F(FileDialogTest, listsTxtInAnyCaseAndOpensIt) {
    struct Case {
        const char* folder;
        const char* expected;  // "" when the folder lists nothing
    };
    const Case cases[] = {
        {"upper/", "upper/PIECE.TXT"},
        {"mixed/", "mixed/Piece.Txt"},
        {"noText/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string steps = typePath(inFolder(c.folder)) + "xdotool key Return; sleep 1.0; " +
                                  pressUntilGone("Return") + pressUntilGone("Escape");
        EXPECT_EQ(runDialog(steps), *c.expected ? inFolder(c.expected) : "");
    }
}

TEST_F(FileDialogTest, cancelReturnsEmpty) {
    EXPECT_EQ(runDialog(pressUntilGone("Escape")), "");
}

TEST_F(FileDialogTest, namesThatAreNoExistingFileKeepTheDialogOpen) {
    for (const char* typed : {"missing.txt", "sub/"}) {
        SCOPED_TRACE(typed);
        const std::string steps = typePath(inFolder(typed)) + "xdotool key Return; sleep 0.8; " +
                                  "xdotool search --onlyvisible --name '^Open$' >/dev/null && " +
                                  "touch " + inFolder("still-open") + "; " + pressUntilGone("Escape");
        std::error_code ec;
        fs::remove(inFolder("still-open"), ec);
        EXPECT_EQ(runDialog(steps), "");
        EXPECT_TRUE(fs::exists(inFolder("still-open"))) << "the dialog closed on " << typed;
    }
}

TEST_F(FileDialogTest, defaultFileIsSelectedInItsFolder) {
    EXPECT_EQ(runDialog(pressUntilGone("Return"), inFolder("other.txt")), inFolder("other.txt"));
}

// In a fresh process, so that this dialog is the one that sets GTK up.
TEST_F(FileDialogTest, numbersStillReadWithAPointUnderACommaLocale) {
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "de_DE.UTF-8", 1);
            runDialog(pressUntilGone("Escape"));
            const bool untouched = std::string(std::setlocale(LC_NUMERIC, nullptr)) == "C";
            std::exit(untouched && std::atof("1.5") == 1.5 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(FileDialogNoDisplayTest, withoutADisplayItLogsAndReturnsEmpty) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            std::exit(ofSystemOpenFileDialog("(*.txt)", "*.txt").empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::HasSubstr("ofSystemOpenFileDialog"));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GSETTINGS_BACKEND", "memory", 0);
    char pattern[] = "/tmp/quorvane-dialog-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    folder = pattern;
    setenv("XDG_DATA_HOME", folder.c_str(), 0);
    for (const char* sub : {"sub", "upper", "mixed", "noText"}) fs::create_directory(inFolder(sub));
    for (const char* name : {"piece.txt", "other.txt", "notes.csv", "sub/inner piece.txt", "sub/second.txt",
                             "upper/PIECE.TXT", "upper/notes.csv", "mixed/Piece.Txt", "noText/notes.CSV",
                             "noText/readme.tx"})
        std::ofstream(inFolder(name)) << "CSV_FILE_IN_FOLDER:notes.csv\n";
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(folder, ec);
    return result;
}
