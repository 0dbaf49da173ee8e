// Tests of the data root (beside the executable at start, then a chosen file's
// folder) and of ofFile's absolute path on ordinary and hostile names.
// Must not include any GL header.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "ofFileUtils.h"
#include "ofUtils.h"

namespace fs = std::filesystem;

namespace {

// The folder comes from the /proc/self/exe link, so this works only on Linux; the trailing slash
// lets "data/" be appended directly.
std::string executableFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

// Every test leaves the root and the working directory as it found them.
class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override { startFolder = fs::current_path(); }
    // The root goes back to the executable's data folder, the root the start test expects, and the
    // working directory to where the test began.
    void TearDown() override {
        ofSetDataPathRoot(executableFolder() + "data/");
        fs::current_path(startFolder);
    }
    fs::path startFolder;
};

}  // namespace

// The root is fixed at start, so moving the working directory to /tmp changes nothing, and asking
// for an absolute path returns the same already absolute string.
TEST_F(DataPathTest, startRootIsDataBesideTheExecutableWhateverTheWorkingFolder) {
    const std::string expected = executableFolder() + "data/verdana.ttf";
    EXPECT_EQ(ofToDataPath("verdana.ttf"), expected);
    fs::current_path("/tmp");
    EXPECT_EQ(ofToDataPath("verdana.ttf"), expected);
    EXPECT_EQ(ofToDataPath("verdana.ttf", true), expected);
}

// Relative names join the root's folder without normalising ("..", a leading space are kept);
// absolute names pass through unchanged; a root with no folder leaves the name alone; an empty
// name gives the folder with its slash.
TEST_F(DataPathTest, rootAtAFileResolvesRelativeNamesInItsFolder) {
    struct Case {
        const char* root;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"/music/pieces/silverswan.txt", "silverswan-poly.csv", "/music/pieces/silverswan-poly.csv"},
        {"/music/pieces/silverswan.txt", "sub/notes.csv", "/music/pieces/sub/notes.csv"},
        {"/music/pieces/silverswan.txt", "../other/notes.csv", "/music/pieces/../other/notes.csv"},
        {"/music/pieces/silverswan.txt", "/abs/notes.csv", "/abs/notes.csv"},
        {"/music/pieces/silverswan.txt", " spaced.csv", "/music/pieces/ spaced.csv"},
        {"/music/pieces/", "notes.csv", "/music/pieces/notes.csv"},
        {"/description.txt", "notes.csv", "/notes.csv"},
        {"pieces/piece.txt", "notes.csv", "pieces/notes.csv"},
        {"piece.txt", "notes.csv", "notes.csv"},
        {"/music/pieces/silverswan.txt", "", "/music/pieces/"},
    };
    // The root is set again for each case, so no case depends on the one before.
    for (const Case& c : cases) {
        ofSetDataPathRoot(c.root);
        EXPECT_EQ(ofToDataPath(c.name), c.expected) << "root " << c.root << ", name " << c.name;
    }
}

// A root naming an existing folder without a final slash is taken as that folder, not as a file
// inside the shared folder.
TEST_F(DataPathTest, rootAtAnExistingFolderWithoutSlashIsThatFolder) {
    ofSetDataPathRoot(QUORVANE_SHARED_DIR "/realdata");
    EXPECT_EQ(ofToDataPath("silverswan.txt"), QUORVANE_SHARED_DIR "/realdata/silverswan.txt");
    EXPECT_TRUE(ofFile(ofToDataPath("silverswan.txt")).exists());
}

TEST_F(DataPathTest, realPieceCompanionsResolveBesideTheDescription) {
    ofSetDataPathRoot(QUORVANE_SHARED_DIR "/realdata/silverswan.txt");
    // Working from "/" shows the companions are found through the root, not the working directory.
    fs::current_path("/");
    for (const char* name : {"silverswan-poly.csv", "silverswan-poly.wav"}) {
        ofFile file(ofToDataPath(name));
        EXPECT_TRUE(file.exists()) << name;
        EXPECT_EQ(file.getAbsolutePath(), std::string(QUORVANE_SHARED_DIR "/realdata/") + name);
    }
}

// A relative root stays relative unless an absolute path is asked for, which prefixes the working
// directory at the time of the call, here /tmp.
TEST_F(DataPathTest, relativeRootMadeAbsoluteOnRequest) {
    fs::current_path("/tmp");
    ofSetDataPathRoot("pieces/piece.txt");
    EXPECT_EQ(ofToDataPath("notes.csv"), "pieces/notes.csv");
    EXPECT_EQ(ofToDataPath("notes.csv", true), "/tmp/pieces/notes.csv");
}

// Absolute names are kept, relative ones are joined to the working directory, and a default ofFile
// has an empty path and does not exist.
TEST(ofFileTest, absolutePathOfOrdinaryNames) {
    const std::string here = fs::current_path().string();
    EXPECT_EQ(ofFile("/etc/hostname").getAbsolutePath(), "/etc/hostname");
    EXPECT_EQ(ofFile("a/b.txt").getAbsolutePath(), here + "/a/b.txt");
    EXPECT_EQ(ofFile("x.txt", ofFile::ReadOnly, false).getAbsolutePath(), here + "/x.txt");
    EXPECT_EQ(ofFile().getAbsolutePath(), "");
    EXPECT_TRUE(ofFile(QUORVANE_SHARED_DIR "/realdata/silverswan.txt").exists());
    EXPECT_FALSE(ofFile(QUORVANE_SHARED_DIR "/realdata/no-such-file.txt").exists());
    EXPECT_FALSE(ofFile().exists());
}

// Names four times PATH_MAX long, an embedded NUL (the length 14 keeps it), invalid UTF-8, bare
// slashes, a newline and an impossible descriptor path must each yield a non-empty absolute path
// without throwing, also when used as the data root.
TEST(ofFileTest, hostileNamesNeverThrow) {
    const std::string hostile[] = {
        std::string(PATH_MAX * 4, 'a'),
        "/" + std::string(PATH_MAX * 4, 'b') + "/c.txt",
        std::string("nul\0inside.txt", 14),
        "\xff\xfe\x80 not utf-8.txt",
        "////",
        "\n",
        "/proc/self/fd/999999/x",
    };
    for (const std::string& name : hostile) {
        EXPECT_NO_THROW({
            ofFile file(name);
            std::string absolute = file.getAbsolutePath();
            EXPECT_FALSE(absolute.empty());
            (void)file.exists();
            (void)ofToDataPath(name, true);
            ofSetDataPathRoot(name);
            (void)ofToDataPath("x", true);
        });
    }
    // This plain test has no TearDown, so it puts the start root back itself.
    ofSetDataPathRoot(executableFolder() + "data/");
}
