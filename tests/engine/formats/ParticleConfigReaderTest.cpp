/*
 * Checks the particle emitter reader: plist keys become config fields, and the texture comes
 * either from a file beside the plist or from image data embedded in it. The first test reads
 * fixture files in the three forms; the later ones build small plists in memory with emitter() and
 * imageData(), wrapping the bytes of spark.png in compression and base64 as needed. A refused
 * emitter must give null and one logged error, so the tests clear the log capture before each read
 * that should fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FormatsTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/formats/ParticleConfigReader.h"
#include "support/TempDir.h"

using engine::Color4F;
using engine::ParticleConfig;
using engine::ParticleConfigReader;
using engine::Vec2;

using formats_test::base64Encode;
using formats_test::compressed;

namespace {

std::string particlePath(const std::string& name) {
    return wexolo_test::fixturePath("formats/particles/" + name);
}

// Uses EXPECT because gtest's fatal checks work only in functions that return void. If the read
// fails, the test goes on with whatever bytes hold, so the first test also checks for an empty
// result.
std::string sparkPng() {
    std::string bytes;
    EXPECT_TRUE(engine::FileUtils::getInstance()->getContents(particlePath("spark.png"), bytes));
    return bytes;
}

void expectColor(const Color4F& actual, const Color4F& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST(ParticleConfigReader, ReadsEveryKeyAndTheTextureInEachForm) {
    struct Case {
        const char* file;
        const char* configName;
        // True when the image must come from the plist itself.
        bool embedded;
    };
    const Case cases[] = {{"embedded_gzip.plist", "embedded_gzip", true},
                          {"embedded_zlib.plist", "embedded_zlib", true},
                          {"texture_file.plist", "texture_file", false}};
    const std::string png = sparkPng();
    ASSERT_FALSE(png.empty());
    wexolo_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<ParticleConfig> config = ParticleConfigReader::read(particlePath(c.file));
        ASSERT_NE(config, nullptr);
        if (c.embedded) {
            // The named file does not exist, so the embedded image is what there is.
            EXPECT_EQ(config->textureFileName, "missing_spark.png");
            EXPECT_EQ(config->texturePath, "");
            // imageData holds the image after both base64 and compression are undone, so it equals
            // the PNG file byte for byte.
            EXPECT_EQ(config->imageData, png);
        } else {
            EXPECT_EQ(config->textureFileName, "spark.png");
            EXPECT_EQ(config->texturePath, particlePath("spark.png"));
            EXPECT_EQ(config->imageData, "");
        }
        EXPECT_EQ(config->maxParticles, 64);  // written as <real>
        // Duration here and the finish size below are compared with the config's named constants,
        // since these values stand for a mode and not for a measure.
        EXPECT_FLOAT_EQ(config->duration, ParticleConfig::kDurationInfinite);
        EXPECT_EQ(config->emitterType, ParticleConfig::kGravity);
        EXPECT_FLOAT_EQ(config->angle, 90);
        EXPECT_FLOAT_EQ(config->angleVariance, 15);  // written as <integer>
        EXPECT_FLOAT_EQ(config->particleLifespan, 1.25f);
        EXPECT_FLOAT_EQ(config->particleLifespanVariance, 0.25f);
        EXPECT_FLOAT_EQ(config->startParticleSize, 12);
        EXPECT_FLOAT_EQ(config->startParticleSizeVariance, 4);
        EXPECT_FLOAT_EQ(config->finishParticleSize, ParticleConfig::kSizeEqualToStart);
        EXPECT_EQ(config->sourcePosition, Vec2(160, 240));
        EXPECT_EQ(config->sourcePositionVariance, Vec2(6, 2));
        EXPECT_FLOAT_EQ(config->speed, 80);
        EXPECT_FLOAT_EQ(config->speedVariance, 20);
        EXPECT_EQ(config->gravity, Vec2(0, -120.5f));
        EXPECT_FLOAT_EQ(config->radialAcceleration, -3);
        EXPECT_FLOAT_EQ(config->tangentialAcceleration, 5);
        EXPECT_FLOAT_EQ(config->rotationEnd, 180);
        expectColor(config->startColor, Color4F(1, 0.875f, 0.75f, 1));
        expectColor(config->startColorVariance, Color4F(0, 0, 0, 0.125f));
        expectColor(config->finishColor, Color4F(1, 0.5f, 0.25f, 0));
        EXPECT_EQ(config->blendFuncSource, 770);
        EXPECT_EQ(config->blendFuncDestination, 1);
        // Keys the file leaves out.
        EXPECT_FLOAT_EQ(config->maxRadius, 0);
        EXPECT_FLOAT_EQ(config->rotatePerSecond, 0);
        EXPECT_FLOAT_EQ(config->yCoordFlipped, 1);
        // The expected name is the file's name without folder and extension.
        EXPECT_EQ(config->configName, c.configName);
    }
    // Checked once for the three files: a named texture that does not exist is no error as long as
    // an image is embedded.
    EXPECT_TRUE(log.errors().empty());
}

// Supplies the particle count and lifespan but no texture, so emitter("") is itself refused.
// extraKeys goes in as raw XML and must consist of whole key and value pairs.
std::string emitter(const std::string& extraKeys) {
    return "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>10</integer>"
           "<key>particleLifespan</key><real>1</real>" +
           extraKeys + "</dict></plist>";
}

// The text is not escaped, which works because base64 uses none of XML's special characters.
std::string imageData(const std::string& base64Text) {
    return "<key>textureImageData</key><string>" + base64Text + "</string>";
}

TEST(ParticleConfigReader, MalformedEmittersGiveNullAndOneError) {
    const std::string png = sparkPng();
    const std::string gzippedPng = compressed(png, true);
    std::string damaged = gzippedPng;
    // Flips bits in the middle byte. XOR with a non-zero value changes the byte whatever it was,
    // so the stream is sure to differ.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
    struct Case {
        const char* label;
        std::string text;
        const char* reason;
    };
    // The unknown type row carries a good image, so that the type is its only fault. A gzip stream
    // ends in 8 bytes of checksum and length; cutting 9 also takes the last byte of the compressed
    // data. The TIFF row gives its length, 8, because its header contains zeros. Where the reason
    // stops at "textureImageData: ", the detail after it is left open.
    const Case cases[] = {
        {"bad XML", "<plist><dict><key>maxParticles</key>", "bad XML"},
        {"root is an array", "<plist><array/></plist>", "the root is not a dictionary"},
        {"no particles", "<plist><dict><key>textureFileName</key><string>spark.png</string></dict></plist>",
         "maxParticles must be positive"},
        {"unknown emitter type",
         emitter("<key>emitterType</key><integer>4</integer>" + imageData(base64Encode(gzippedPng))),
         "unknown emitterType 4"},
        {"no texture at all", emitter(""), "has no texture"},
        {"texture missing, nothing embedded",
         emitter("<key>textureFileName</key><string>nowhere.png</string>"),
         "texture nowhere.png not found and no image embedded"},
        {"image data not base64", emitter(imageData("H4sI*AAA")), "textureImageData is not valid base64"},
        {"image data damaged", emitter(imageData(base64Encode(damaged))), "textureImageData: "},
        {"image data cut short",
         emitter(imageData(base64Encode(gzippedPng.substr(0, gzippedPng.size() - 9)))),
         "textureImageData: compressed data ends early"},
        {"image data not compressed", emitter(imageData(base64Encode("just some bytes"))),
         "textureImageData: "},
        {"TIFF inside", emitter(imageData(base64Encode(compressed(std::string("II*\0\x08\0\0\0", 8), true)))),
         "TIFF image, which is not supported"},
        {"neither PNG nor TIFF inside", emitter(imageData(base64Encode(compressed("GIF89a....", true)))),
         "textureImageData is not a PNG image"},
    };
    wexolo_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        // No file of this name is needed; it reappears in the message prefix checked below.
        EXPECT_EQ(ParticleConfigReader::readFromMemory(c.text.data(), c.text.size(), "particles/bad.plist"),
                  nullptr);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind("particle: particles/bad.plist: ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.reason), std::string::npos) << log.errors()[0];
    }
    log.clear();
    EXPECT_EQ(ParticleConfigReader::read("missing.plist"), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "particle: missing.plist: cannot read the file");
}

TEST(ParticleConfigReader, AcceptsAnUncompressedPngAndAnEmptyDataString) {
    const std::string png = sparkPng();
    // The PNG goes straight into base64 here, so the reader has to accept image data with no
    // compression layer.
    const std::string bare = emitter(imageData(base64Encode(png)));
    std::unique_ptr<ParticleConfig> config =
        ParticleConfigReader::readFromMemory(bare.data(), bare.size(), "bare.plist");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->imageData, png);

    // Editors write an empty string when nothing is embedded: the texture file is then used.
    const std::string emptyData =
        emitter("<key>textureFileName</key><string>spark.png</string>" + imageData("") +
                "<key>yCoordFlipped</key><integer>-1</integer><key>emitterType</key><integer>1</integer>");
    // The name matters although the text comes from memory: spark.png is looked up in the folder
    // of that path. The first read in this test could use a bare name because its image was
    // embedded.
    config = ParticleConfigReader::readFromMemory(emptyData.data(), emptyData.size(),
                                                  particlePath("inline.plist"));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->texturePath, particlePath("spark.png"));
    EXPECT_TRUE(config->imageData.empty());
    // The file's own value replaces the 1 that applies when the key is absent.
    EXPECT_FLOAT_EQ(config->yCoordFlipped, -1);
    EXPECT_EQ(config->emitterType, ParticleConfig::kRadial);
}

}  // namespace
