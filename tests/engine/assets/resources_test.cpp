/*
 * Exercises how Resources finds, shares, requests, lists and counts files, using the data in the
 * test folder. Most tests use a fixture that holds an Engine, because requests finish as its
 * frames run. Direct loads are compared by pointer, which shows that one path gives one shared
 * object. The load counter and its list of names are shared state, so the test that reads them
 * takes a baseline first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "asset_test_types.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/platform_test_support.h"
#include "test_support.h"

using namespace engine;
using asset_test::Note;
using asset_test::Tuning;

namespace {

class ResourcesTest : public testing::Test {
protected:
    // The engine member is built before this body runs, so the reset comes after the engine
    // exists.
    ResourcesTest() { asset_test::UseTestData(); }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
    Engine engine;
};

/// Asks for a resource from inside a frame, as game code does.
class Asker final : public Component {
public:
    // It describes no fields, because the test sets path in code and not from a file.
    static void Describe(Type<Asker>&) {}
    std::string path;
    AssetRequest request;
    bool asked = false;

protected:
    void OnFrame() override {
        // Without this guard the second frame would replace the request with a new, unfinished
        // one, and the test could not see the first one finish.
        if (asked) return;
        asked = true;
        request = Resources::Request(path);
    }
};

}  // namespace

TEST_F(ResourcesTest, GivesOneSharedObjectPerPathWhicheverSeparatorIsUsed) {
    Asset* lamp = Resources::Load("Props/Lamp");
    ASSERT_NE(lamp, nullptr);
    // Backslashes, doubled slashes and slashes at either end are evened out before the lookup, so
    // these spellings reach the same object.
    for (const char* spelling : {"Props/Lamp", "Props\\Lamp", "Props//Lamp/", "/Props/Lamp"})
        EXPECT_EQ(Resources::Load(spelling), lamp) << spelling;
    EXPECT_EQ(Resources::LoadOrThrow<Template>("Props\\Lamp"), lamp);
    EXPECT_EQ(lamp->Path(), "Props/Lamp");
}

TEST_F(ResourcesTest, PicksTheLoaderByTheFilesExtension) {
    const Note* note = Resources::Load<Note>("Notes/Hello");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "hello\n");
    EXPECT_EQ(note->GetTypeInfo().name, "TestNote");
}

TEST_F(ResourcesTest, GivesNothingWhereNothingIs) {
    // A folder, a name written with its extension and a file that no loader reads count as
    // missing, just like a path with nothing there.
    for (const char* path : {"Props/Bench", "Nowhere/Lamp", "", "Props", "Props/Lamp.json", "README"})
        EXPECT_EQ(Resources::Load(path), nullptr) << path;
    EXPECT_THROW(Resources::LoadOrThrow("Props/Bench", nullptr), AssetError);
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheRootAndAssetsOfAnotherType) {
    // The three errors are the two refused paths and the Load with the wrong type. LoadOrThrow
    // throws and adds none to the log.
    testing_support::ExpectLoggedErrors errors(3);
    EXPECT_EQ(Resources::Load("../data/Props/Lamp"), nullptr);
    EXPECT_EQ(Resources::Load("Props/./Lamp"), nullptr);
    EXPECT_EQ(Resources::Load<Tuning>("Props/Lamp"), nullptr);
    EXPECT_THROW(Resources::LoadOrThrow<Tuning>("Props/Lamp"), AssetError);
    EXPECT_NE(Resources::Load<Template>("Props/Lamp"), nullptr) << "still there for the right type";
}

TEST_F(ResourcesTest, TwoFilesWithOnePathAreAnError) {
    // This count lasts to the end of the test, so it also shows that the LoadOrThrow below logs
    // nothing.
    testing_support::ExpectLoggedErrors oneError(1);
    EXPECT_EQ(Resources::Load("Same/Twice"), nullptr);
    try {
        Resources::LoadOrThrow("Same/Twice", nullptr);
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        // Paths leave out the extension, so Twice.json and Twice.note claim the same one. The
        // message names both files, so either can be renamed.
        EXPECT_NE(std::string(e.what()).find("data/Same/Twice.json: 'Same/Twice' is also data/Same/Twice.note"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ResourcesTest, RequestsFinishInALaterFrame) {
    AssetRequest found = Resources::Request<Tuning>("Data\\Tuning");
    AssetRequest missing = Resources::Request("Data/Missing");
    AssetRequest wrongType = Resources::Request<Note>("Data/Tuning");
    EXPECT_FALSE(found.IsDone());
    EXPECT_FALSE(missing.IsDone());
    {
        // Three requests finish in this frame but one error is logged: the wrong type is reported,
        // while the missing path just ends with a null result.
        testing_support::ExpectLoggedErrors oneError(1);
        Frame();
    }
    ASSERT_TRUE(found.IsDone());
    EXPECT_EQ(found.Result<Tuning>(), Resources::Load<Tuning>("Data/Tuning"));
    ASSERT_TRUE(missing.IsDone());
    EXPECT_EQ(missing.Result(), nullptr);
    ASSERT_TRUE(wrongType.IsDone());
    EXPECT_EQ(wrongType.Result(), nullptr);
}

TEST_F(ResourcesTest, ARequestMadeDuringAFrameFinishesInTheNext) {
    TypeRegistry::Instance().Register<Asker>("TestAsker");
    Resources::Load("Props/Lamp");  // Already loaded: still not at once.
    Asker& asker = engine.CurrentScene().CreateObject("Asker").AddComponent<Asker>();
    asker.path = "Props/Lamp";
    // The asker makes its request inside this frame, so it has to stay open until the next one,
    // even though the lamp is already loaded.
    Frame();
    ASSERT_TRUE(asker.asked);
    EXPECT_FALSE(asker.request.IsDone());
    Frame();
    ASSERT_TRUE(asker.request.IsDone());
    EXPECT_EQ(asker.request.Result(), Resources::Load("Props/Lamp"));
}

TEST_F(ResourcesTest, ListsEveryLoadablePath) {
    std::vector<std::string> paths = Resources::AllPaths();
    auto has = [&](const char* p) { return std::find(paths.begin(), paths.end(), p) != paths.end(); };
    for (const char* p : {"Props/Lamp", "Data/Tuning", "Notes/Hello", "Same/Twice", "Broken/Syntax"})
        EXPECT_TRUE(has(p)) << p;
    EXPECT_FALSE(has("README")) << "no loader reads .txt";
    // Two files share this path, yet it is listed once.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "Same/Twice"), 1);
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
}

namespace {

TEST(ReadWholeFile, GivesEveryByteOrNothing) {
    platform_testing::TempFolder folder;
    // The length is given because the text holds a zero byte, where a plain C string would end: 4
    // letters, a newline, the zero, 0xff, a space and 3 letters make 11.
    const std::string bytes("line\n\0\xff end", 11);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // they are read back. Binary mode keeps the newline from being translated on Windows.
    std::ofstream(folder / "some.bin", std::ios::binary) << bytes;
    std::ofstream(folder / "empty.txt", std::ios::binary).close();
    EXPECT_EQ(ReadWholeFile(folder / "some.bin"), bytes);
    EXPECT_EQ(ReadWholeFile(folder / "empty.txt"), std::string()) << "an empty file is there, with nothing in it";
    EXPECT_EQ(ReadWholeFile(folder / "missing.txt"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder.path), std::nullopt) << "a folder is no file";
}

}  // namespace

// What stalls a frame is counted and named, so that play can be checked to do none of it: the first load of a path
// reads its file, a second load of the same path reads nothing, and a read on a thread of its own stalls no frame.
TEST_F(ResourcesTest, CountsTheFilesItReadsOnTheMainThreadOnly) {
    // Clears names left by earlier work, so that the list taken below belongs to this load.
    Resources::TakeLoadWork();
    int64_t before = Resources::LoadWorkCount();
    ASSERT_NE(Resources::Load("Props/Lamp"), nullptr);
    int64_t afterFirst = Resources::LoadWorkCount();
    EXPECT_GT(afterFirst, before);
    std::vector<std::string> named = Resources::TakeLoadWork();
    EXPECT_TRUE(std::ranges::any_of(named, [](const std::string& n) { return n.find("Props/Lamp") != n.npos; }))
        << testing::PrintToString(named);
    Resources::Load("Props/Lamp");
    EXPECT_EQ(Resources::LoadWorkCount(), afterFirst) << "a loaded asset is not read again";
    // Joining first makes sure the read is over before the counter is compared; otherwise the
    // comparison could pass simply by coming too early.
    std::thread([] { ReadWholeFile(Resources::Root() / "Notes/Hello.note"); }).join();
    EXPECT_EQ(Resources::LoadWorkCount(), afterFirst);
    // The list was emptied after the first load, so it stays empty only if neither the repeated
    // load nor the thread's read added a name.
    EXPECT_TRUE(Resources::TakeLoadWork().empty());
}
