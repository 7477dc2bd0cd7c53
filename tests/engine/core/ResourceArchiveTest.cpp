/*
 * Gives FileUtils a zip archive as its resource root and checks that lookups, search folders and
 * reads work through it, and that damaged archives are refused. Each test builds an archive with
 * ZipWriter in a temporary folder, sets the root to it and reads by name, while LogCapture
 * collects the errors where they matter. Root and search folders belong to the whole process, so
 * the fixture saves them before a test and puts them back after it. In a build without zip support
 * the first test checks the refusal and the others are skipped.
 */
#include "engine/core/ResourceArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"

using engine::FileUtils;
using engine::ResourceArchive;
using wexolo_test::ZipWriter;

namespace {

// The resource root set to an archive for one test; the process's root and search folders come back.
class ResourceArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        _savedRoot = files()->getResourceRoot();
        _savedSearchPaths = files()->getSearchPaths();
    }
    void TearDown() override {
        files()->setResourceRoot(_savedRoot);
        files()->setSearchPaths(_savedSearchPaths);
    }
    static FileUtils* files() { return FileUtils::getInstance(); }

    // A failed write is recorded but the path is still returned, since googletest's ASSERT macros
    // cannot be used in a function that returns a value. The name is fixed, so a second archive in
    // the same test replaces the first.
    std::string writeArchive(const ZipWriter& zip) {
        const std::string path = _dir.file("resources.zip");
        EXPECT_TRUE(zip.write(path));
        return path;
    }
    // A missing file and an empty one both come back as "". A test that must tell them apart calls
    // getContents() itself and checks its result.
    std::string read(const std::string& name) {
        std::string data;
        files()->getContents(name, data);
        return data;
    }

    // Destroyed after TearDown() has run, when the resource root no longer points into this
    // folder.
    wexolo_test::TempDir _dir;
    std::string _savedRoot;
    std::vector<std::string> _savedSearchPaths;
};

TEST_F(ResourceArchiveTest, AnArchiveServesAsTheResourceFolder) {
    if (!ResourceArchive::isSupported()) {
        wexolo_test::LogCapture log;
        ZipWriter zip;
        zip.add("a.txt", "a");
        EXPECT_EQ(ResourceArchive::open(writeArchive(zip)), nullptr);
        EXPECT_EQ(log.count("reads no zip archives", engine::LogLevel::Error), 1u);
        return;
    }
    ZipWriter zip;
    // An entry for the folder itself. fonts/ and data/ get none, so a folder must also work when
    // only its files are listed.
    zip.add("images/", "");
    zip.add("images/a.png.txt", "in images");
    zip.add("fonts/b.txt", "in fonts");
    zip.add("root.txt", "at the root");
    // A packed entry. The last two fields can declare a false size or CRC, as the damaged archives
    // further down do; nullopt leaves both alone.
    zip.add(ZipWriter::Entry{"data/packed.txt", std::string(10000, 'p'), true, std::nullopt, std::nullopt});
    const std::string archive = writeArchive(zip);
    wexolo_test::LogCapture log;
    files()->setResourceRoot(archive);
    // Search folders are relative to the root and may lie inside the archive. The root is searched
    // as well without being listed, which is how root.txt is found.
    files()->setSearchPaths({"images", "fonts"});
    struct Case {
        const char* name;
        std::string fullPath;
        std::string contents;
    };
    // An empty fullPath means the lookup must find nothing. A name with ".." keeps it in the full
    // path, and the read must still resolve it: data/../root.txt reads root.txt.
    const Case cases[] = {
        {"a.png.txt", archive + "/images/a.png.txt", "in images"},
        {"b.txt", archive + "/fonts/b.txt", "in fonts"},
        {"root.txt", archive + "/root.txt", "at the root"},
        {"data/packed.txt", archive + "/data/packed.txt", std::string(10000, 'p')},
        {"data/../root.txt", archive + "/data/../root.txt", "at the root"},
        {"images", "", ""},  // a folder is not a file
        {"missing.txt", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.fullPath);
        EXPECT_EQ(read(c.name), c.contents);
    }
    // Full paths inside the archive resolve again, as readers pass them on.
    EXPECT_EQ(read(archive + "/fonts/b.txt"), "in fonts");
    // The name is taken relative to the folder of b.txt, so ".." leads from fonts/ up to the
    // archive's root.
    EXPECT_EQ(read(FileUtils::pathRelativeTo(archive + "/fonts/b.txt", "../root.txt")), "at the root");
    // Looking for a missing file is not an error. The message is built only when the check fails,
    // so errors()[0] is not touched on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

// A phone app's package keeps its assets in a folder of the archive.
TEST_F(ResourceArchiveTest, AFolderInsideAnArchiveServesAsTheResourceFolder) {
    if (!ResourceArchive::isSupported())
        GTEST_SKIP() << "a build without zip support refuses every archive";
    ZipWriter zip;
    zip.add("AndroidManifest.xml", "manifest");
    zip.add("assets/images/a.txt", "an asset");
    zip.add("assets/root.txt", "at the assets' root");
    const std::string archive = writeArchive(zip);
    // The root path runs on past the archive's file name, so the part that names the file has to
    // be told from the folder inside it.
    files()->setResourceRoot(archive + "/assets");
    files()->setSearchPaths({"images"});
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), archive + "/assets/images/a.txt");
    EXPECT_EQ(read("a.txt"), "an asset");
    EXPECT_EQ(read("root.txt"), "at the assets' root");
    EXPECT_EQ(read("AndroidManifest.xml"), "") << "outside the resource folder";
}

// Each archive holds one thing no reader should take next to a sound "good.txt": one error line, and
// the bad entry reads as a missing file, never as data. An archive whose directory is damaged holds
// nothing.
TEST_F(ResourceArchiveTest, DamagedOrHostileArchivesAreRefusedWithOneLine) {
    if (!ResourceArchive::isSupported())
        GTEST_SKIP() << "a build without zip support refuses every archive (the case above)";
    const std::string zeros(4u << 20, '\0');
    struct Case {
        const char* label;
        std::function<std::string()> archive;  // the archive's bytes
        const char* bad;                       // the entry that must not be read
        bool goodReadable;
        const char* refusal;
    };
    // Adds the good entry last, so a reader that gave up at the bad entry before it would fail the
    // goodReadable check.
    auto withGood = [](ZipWriter zip) {
        zip.add("good.txt", "good");
        return zip.bytes();
    };
    const Case cases[] = {
        {"a name that climbs out",
         [&] {
             ZipWriter z;
             z.add("../evil.txt", "x");
             return withGood(z);
         },
         "../evil.txt", true, "outside the archive"},
        {"a name that climbs out midway",
         [&] {
             ZipWriter z;
             // "images/.." cancels out and leaves "../evil.txt", which is why the test asks for
             // that shorter name.
             z.add("images/../../evil.txt", "x");
             return withGood(z);
         },
         "../evil.txt", true, "outside the archive"},
        {"an absolute name",
         [&] {
             ZipWriter z;
             z.add("/tmp/evil.txt", "x");
             return withGood(z);
         },
         "/tmp/evil.txt", true, "outside the archive"},
        {"a backslash name",
         [&] {
             ZipWriter z;
             z.add("..\\evil.txt", "x");
             return withGood(z);
         },
         "..\\evil.txt", true, "outside the archive"},
        {"a name twice",
         [&] {
             ZipWriter z;
             z.add("twice.txt", "first");
             // Neither copy may be served: picking the first or the second would both count as a
             // failure.
             z.add("twice.txt", "second");
             return withGood(z);
         },
         "twice.txt", true, "twice"},
        {"a declared size over the limit",
         [&] {
             ZipWriter z;
             // One byte of content that declares 1 << 30 bytes, so the refusal has to come from
             // the declared size.
             z.add(ZipWriter::Entry{"huge.bin", "x", false, 1u << 30, std::nullopt});
             return withGood(z);
         },
         "huge.bin", true, "more than"},
        {"a bomb that says it is small",
         [&] {
             ZipWriter z;
             // 4 MiB of zeros declared as 100 bytes. The declared size passes, so the excess shows
             // only when the entry is unpacked.
             z.add(ZipWriter::Entry{"bomb.bin", zeros, true, 100, std::nullopt});
             return withGood(z);
         },
         "bomb.bin", true, "bomb.bin"},
        {"a wrong CRC",
         [&] {
             ZipWriter z;
             // Name and size are right here, so only the checksum can give the entry away.
             z.add(ZipWriter::Entry{"crc.txt", std::string(1000, 'c'), true, std::nullopt, 0x12345678});
             return withGood(z);
         },
         "crc.txt", true, "crc.txt"},
        {"a truncated central directory",
         [&] {
             std::string bytes = withGood(ZipWriter());
             // A zip ends with the record that leads to its directory. Cutting 10 bytes damages
             // that record, so good.txt cannot be found either.
             bytes.resize(bytes.size() - 10);
             return bytes;
         },
         "good.txt", false, "cannot open the archive"},
        {"not an archive at all", [] { return std::string(4096, 'z'); }, "good.txt", false,
         "cannot open the archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case overwrites the same path, so setting the root again must not keep the archive
        // of the case before.
        const std::string path = _dir.file("hostile.zip");
        const std::string bytes = c.archive();
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        // Starts before the root is set, because some refusals are logged on opening and others on
        // reading; the single error line is counted over both.
        wexolo_test::LogCapture log;
        files()->setResourceRoot(path);
        std::string data;
        EXPECT_FALSE(files()->getContents(c.bad, data));
        EXPECT_TRUE(data.empty());
        EXPECT_EQ(read("good.txt"), c.goodReadable ? "good" : "");
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.refusal), std::string::npos) << log.errors()[0];
    }
}

}  // namespace
