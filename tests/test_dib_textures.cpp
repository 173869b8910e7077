// test_dib_textures.cpp -- the sparkle and mipmapped texture makers on a real Mesa context: filters, levels, exits.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "platform/win32.h"
#include "test_dib_files.h"
#include "textures/texture_load.h"

// Makes a hidden window with a compatibility OpenGL context and keeps it current for the whole program.
static bool MakeGlContext()
{
    static bool made = false;
    if (made)
        return true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("textures", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    made = context && SDL_GL_MakeCurrent(window, context) == 0;
    return made;
}

static std::string runFolder;  // the private working folder, holding the "texture" folder

// Removes the working folder as the program ends.
static void RemoveRunFolder() { std::filesystem::remove_all(runFolder); }

// Moves into the private working folder with an empty "texture" folder, as the demo's run folder has.
static void EnterFreshRunFolder()
{
    if (runFolder.empty()) {
        char pattern[] = "/tmp/vz-textures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runFolder = pattern;
        atexit(RemoveRunFolder);
    }
    ASSERT_EQ(chdir(runFolder.c_str()), 0);
    std::filesystem::remove_all("texture");
    ASSERT_EQ(mkdir("texture", 0700), 0);
}

// Writes bytes to a file of the working folder.
static void WriteFile(const char* path, const Bytes& bytes)
{
    FILE* file = fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

// A 24-bit picture whose every pixel differs, as a file and as the packed bytes it must upload as.
struct TestPicture {
    int width;
    int height;
    Bytes file;
    Bytes rgb;
};

// Makes a test picture of the given size.
static TestPicture MakePicture(int width, int height)
{
    TestPicture picture = {width, height, {}, {}};
    std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint32_t colour = uint32_t(17 * x + 3) << 16 | uint32_t(29 * y + 5) << 8 | uint32_t((x * y + 101) & 255);
            rows[size_t(y)].push_back(colour);
            picture.rgb.insert(picture.rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
        }
    DibFileLayout layout;
    layout.width = width;
    layout.height = height;
    layout.pixels = PackRows(24, width, rows);
    picture.file = WriteDibFile(layout);
    return picture;
}

// Reads one level of the bound texture back as packed red, green, blue bytes.
static Bytes ReadLevel(int level)
{
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    Bytes pixels(size_t(width) * size_t(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

// One texture parameter of the bound texture.
static GLint TextureParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// One level parameter of the bound texture.
static GLint LevelParameter(int level, GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

// One integer of OpenGL state.
static GLint GlInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Checks what both makers leave: the new texture bound, linear filters, repeat wrapping, unpack alignment 4.
static void ExpectMadeTexture(GLuint texture)
{
    EXPECT_NE(texture, 0u);
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_EQ(GLuint(GlInteger(GL_TEXTURE_BINDING_2D)), texture);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), 3);
    EXPECT_EQ(GlInteger(GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(SeamBoxes().empty());
}

TEST(SparkleTexture, IsOneLinearLevelOfTheImage)
{
    ASSERT_TRUE(MakeGlContext()) << SDL_GetError();
    const int sizes[][2] = {{8, 4}, {6, 2}, {5, 3}, {1, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        EnterFreshRunFolder();
        TestPicture picture = MakePicture(size[0], size[1]);
        WriteFile("texture/image3.bmp", picture.file);
        SeamReset();
        GLuint previous = sparkleTexture;
        ASSERT_TRUE(LoadSparkleTexture());
        EXPECT_NE(sparkleTexture, previous);
        ExpectMadeTexture(sparkleTexture);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), size[0]);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), size[1]);
        EXPECT_EQ(LevelParameter(1, GL_TEXTURE_WIDTH), 0);
        EXPECT_EQ(ReadLevel(0), picture.rgb);
    }
}

TEST(SparkleTexture, MissingOrFaultyImageKeepsTheOldName)
{
    ASSERT_TRUE(MakeGlContext()) << SDL_GetError();
    EnterFreshRunFolder();
    sparkleTexture = 4321;
    SeamReset();
    EXPECT_FALSE(LoadSparkleTexture());
    EXPECT_EQ(sparkleTexture, 4321u);
    EXPECT_TRUE(SeamBoxes().empty());

    DibFileLayout faulty;
    faulty.headerSize = 108;
    WriteFile("texture/image3.bmp", WriteDibFile(faulty));
    SeamReset();
    SeamScriptBoxAnswers({IDOK});
    EXPECT_FALSE(LoadSparkleTexture());
    EXPECT_EQ(sparkleTexture, 4321u);
    ASSERT_EQ(SeamBoxes().size(), 1u);
    EXPECT_EQ(SeamBoxes()[0].text, "Unknown DIB file format.");
    EXPECT_EQ(SeamBoxes()[0].caption, "Error");
    SeamReset();
}

// A sparkle image that is a FIFO nobody writes to: neither the check that it is there nor the load waits on it,
// and the viewer is told which file could not be opened.
TEST(SparkleTexture, FifoIsRefusedWithoutWaiting)
{
    ASSERT_TRUE(MakeGlContext()) << SDL_GetError();
    EnterFreshRunFolder();
    ASSERT_EQ(mkfifo("texture/image3.bmp", 0600), 0);
    sparkleTexture = 4321;
    SeamReset();
    SeamScriptBoxAnswers({IDOK});
    alarm(20);  // a blocking open ends the test program instead of hanging the suite
    EXPECT_FALSE(LoadSparkleTexture());
    alarm(0);
    EXPECT_EQ(sparkleTexture, 4321u);
    ASSERT_EQ(SeamBoxes().size(), 1u);
    EXPECT_EQ(SeamBoxes()[0].text, "Failed to open DIB file texture/image3.bmp.\n");
    SeamReset();
}

TEST(MipmappedTexture, HasTheWholeChainAndLinearFilters)
{
    ASSERT_TRUE(MakeGlContext()) << SDL_GetError();
    struct Case {
        int width, height;
        int levels;          // levels down to 1 x 1
        bool sameLevelZero;  // power-of-two sides: level 0 is the image itself
    };
    const Case cases[] = {{2, 8, 4, true}, {8, 8, 4, true}, {16, 2, 5, true}, {5, 3, 0, false}, {1, 1, 1, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height));
        EnterFreshRunFolder();
        TestPicture picture = MakePicture(test.width, test.height);
        WriteFile("texture/image2.bmp", picture.file);
        SeamReset();
        GLuint table[2] = {0, 777};
        LoadMipmappedTexture(table, "texture/image2.bmp", 0);
        EXPECT_EQ(table[1], 777u);
        ExpectMadeTexture(table[0]);
        GLint width = LevelParameter(0, GL_TEXTURE_WIDTH);
        GLint height = LevelParameter(0, GL_TEXTURE_HEIGHT);
        EXPECT_EQ(width & (width - 1), 0) << width;
        EXPECT_EQ(height & (height - 1), 0) << height;
        int level = 0;
        while (LevelParameter(level, GL_TEXTURE_WIDTH) > 0) {
            EXPECT_EQ(LevelParameter(level, GL_TEXTURE_WIDTH), width > 1 ? width : 1);
            EXPECT_EQ(LevelParameter(level, GL_TEXTURE_HEIGHT), height > 1 ? height : 1);
            width /= 2;
            height /= 2;
            level++;
        }
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        if (test.levels) {
            EXPECT_EQ(level, test.levels);
        }
        if (test.sameLevelZero) {
            EXPECT_EQ(ReadLevel(0), picture.rgb);
        }
    }
}

TEST(MipmappedTexture, NullFileNameChangesNothing)
{
    ASSERT_TRUE(MakeGlContext()) << SDL_GetError();
    glBindTexture(GL_TEXTURE_2D, 0);
    SeamReset();
    GLuint table[2] = {11, 22};
    LoadMipmappedTexture(table, nullptr, 0);
    LoadMipmappedTexture(table, nullptr, 1);
    EXPECT_EQ(table[0], 11u);
    EXPECT_EQ(table[1], 22u);
    EXPECT_EQ(GlInteger(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_TRUE(SeamBoxes().empty());
}

// Prints the boxes shown so far to standard error as the process ends, for the exit tests to match.
static void PrintBoxesAtExit()
{
    for (const SeamBox& box : SeamBoxes()) {
        std::string text = box.text;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, "<NL>");
        fprintf(stderr, "box [%s] [%s] flags %u\n", box.caption.c_str(), text.c_str(), box.flags);
    }
}

// Loads a floor or cube image that cannot be loaded, in the death test's child.
static void LoadBrokenImage(const char* fileName, const Bytes* content)
{
    EnterFreshRunFolder();
    if (content)
        WriteFile(fileName, *content);
    SeamReset();
    SeamScriptBoxAnswers({IDOK});
    atexit(PrintBoxesAtExit);
    LoadMipmappedTexture(sceneTextures, fileName, 0);
}

TEST(MipmappedTextureDeathTest, ImageThatDoesNotLoadEndsTheProcessWithStatus1)
{
    // the box, then one line on standard error with the picture's full path and the reason
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        LoadBrokenImage("texture/image1.bmp", nullptr), testing::ExitedWithCode(1),
        R"(^vornazava: the picture "/[^"]*/texture/image1\.bmp" could not be loaded \(No such file or directory\)
box \[Error\] \[Failed to open DIB file texture/image1\.bmp\.<NL>\] flags 0
$)");
    DibFileLayout faulty;
    faulty.width = 0;
    Bytes faultyFile = WriteDibFile(faulty);
    EXPECT_EXIT(
        LoadBrokenImage("texture/image2.bmp", &faultyFile), testing::ExitedWithCode(1),
        R"(^vornazava: the picture "/[^"]*/texture/image2\.bmp" could not be loaded \(image file conversion error\)
box \[Error\] \[Image file conversion error\.\] flags 0
$)");
    Bytes empty;
    EXPECT_EXIT(LoadBrokenImage("texture/image1.bmp", &empty), testing::ExitedWithCode(1),
                R"(^vornazava: the picture "/[^"]*/texture/image1\.bmp" could not be loaded \(the file is empty\)
box \[Error\] \[Failed to open DIB file texture/image1\.bmp\.<NL>\] flags 0
$)");
}

// Loads a missing floor image with no display for its box, in the death test's child: the box's words go to
// standard error where the box would be, and must come after the picture's own line.
static void LoadMissingImageWithoutDisplay()
{
    EnterFreshRunFolder();
    SeamReset();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    LoadMipmappedTexture(sceneTextures, "texture/image1.bmp", 0);
}

TEST(MipmappedTextureDeathTest, ThePicturesLineIsOutBeforeItsBoxIsShown)
{
    // a box whose display dies under it never returns: what was not written before it is lost
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        LoadMissingImageWithoutDisplay(), testing::ExitedWithCode(1),
        R"(^vornazava: the picture "/[^"]*/texture/image1\.bmp" could not be loaded \(No such file or directory\)
Error: Failed to open DIB file texture/image1\.bmp\.
)");
}

// One way the sparkle image can fail, and the line it gives on standard error beside the loader's box, if any.
struct SparkleFailure {
    const char* name;
    const char* setUp;    // "missing", "no folder", "folder", "empty" or "unknown header"
    const char* reason;   // what the line gives in brackets
    const char* boxText;  // the loader's box, or empty when the loader is not reached
};

TEST(SparkleTexture, FailureIsOneLineWithTheFullPathAndTheReason)
{
    ASSERT_TRUE(MakeGlContext()) << SDL_GetError();
    const SparkleFailure cases[] = {
        {"missing", "missing", "No such file or directory", ""},
        {"no texture folder", "no folder", "No such file or directory", ""},
        {"a folder in its place", "folder", "it is not a regular file",
         "Failed to open DIB file texture/image3.bmp.\n"},
        {"empty", "empty", "the file is empty", "Failed to open DIB file texture/image3.bmp.\n"},
        {"a 108-byte header", "unknown header", "unknown DIB file format", "Unknown DIB file format."},
    };
    for (const SparkleFailure& c : cases) {
        SCOPED_TRACE(c.name);
        EnterFreshRunFolder();
        std::string setUp = c.setUp;
        if (setUp == "no folder")
            std::filesystem::remove_all("texture");
        else if (setUp == "folder")
            ASSERT_EQ(mkdir("texture/image3.bmp", 0700), 0);
        else if (setUp == "empty")
            WriteFile("texture/image3.bmp", {});
        else if (setUp == "unknown header") {
            DibFileLayout faulty;
            faulty.headerSize = 108;
            WriteFile("texture/image3.bmp", WriteDibFile(faulty));
        }
        SeamReset();
        SeamScriptBoxAnswers({IDOK});
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadSparkleTexture());
        std::string err = testing::internal::GetCapturedStderr();
        char folder[4096];
        ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
        EXPECT_EQ(err, std::string("vornazava: the picture \"") + folder +
                           "/texture/image3.bmp\" could not be loaded (" + c.reason + ")\n");
        if (*c.boxText) {
            ASSERT_EQ(SeamBoxes().size(), 1u);
            EXPECT_EQ(SeamBoxes()[0].text, c.boxText);
        } else {
            EXPECT_TRUE(SeamBoxes().empty());
        }
    }
    SeamReset();
}
