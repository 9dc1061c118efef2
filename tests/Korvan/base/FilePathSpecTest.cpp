#include "FilePathSpec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "CloudStorage.h"
#include "ErrorState.h"
#include "RecordingUiHost.h"

namespace fs = std::filesystem;

namespace {

std::string Text(const vstring& s) { return s.optr(); }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A provider of one location whose files live in a map.
class MapProvider : public ICloudStorageProvider {
public:
    bool ServesLocation(const vstring& location) const override { return Text(location) == "testcloud"; }
    bool Download(const vstring&, const vstring& path, const vstring& localFile) override
    {
        ++downloads;
        auto it = files.find(Text(path));
        if (it == files.end())
            return false;
        std::ofstream(Text(localFile)) << it->second;
        return true;
    }
    int Upload(const vstring&, const vstring& path, const vstring& localFile) override
    {
        ++uploads;
        if (failUploads)
            return -5;
        files[Text(path)] = ReadFile(Text(localFile));
        return 0;
    }
    std::map<std::string, std::string> files;
    int downloads = 0;
    int uploads = 0;
    bool failUploads = false;
};

class FilePathSpecTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        RegisterCloudProvider(&provider);
    }
    void TearDown() override
    {
        UnregisterCloudProvider(&provider);
        SetCloudSupportEnabled(true);
        ClearError();
        std::error_code ec;
        fs::remove_all(fs::path(Text(ResolveRemotePath("testcloud:/x"))).parent_path(), ec);
    }
    MapProvider provider;
};

TEST(CloudLocations, SyntaxOfLocations)
{
    const std::pair<const char*, const char*> clouds[] = {
        {"gdrive:/reports/q3.csv", "reports/q3.csv"},
        {"  \"s3://bucket/data.kwf\" ", "bucket/data.kwf"},
        {"my-box.eu:file.txt", "file.txt"},
    };
    for (const auto& [name, path] : clouds) {
        vstring location, inner;
        EXPECT_TRUE(SplitCloudLocation(name, location, inner)) << name;
        EXPECT_EQ(Text(inner), path);
    }
    for (const char* local : {"/home/u/data.kwf", "c:/data.kwf", "http://example.org/a.csv", "HTTPS://x/y",
                              "db::series", "relative/file.txt", "1a:/x"})
        EXPECT_FALSE(IsCloudPath(local, true)) << local;
}

TEST(CloudLocations, CacheFilesStayInsideTheCache)
{
    const std::string cache = Text(ResolveRemotePath("escape:/../../etc/passwd.txt"));
    EXPECT_NE(cache.find("korvan-cloud/cache/escape/__/__/etc/passwd.txt"), std::string::npos) << cache;
    EXPECT_EQ(Text(ResolveRemotePath("/local/file")), "/local/file");
    std::error_code ec;
    fs::remove_all(fs::path(Text(ResolveRemotePath("escape:/x"))).parent_path(), ec);
}

TEST_F(FilePathSpecTest, LocalNamesKeepTheirQuotes)
{
    FilePathSpec quoted("\"/data/my file.csv\"", false, false);
    EXPECT_FALSE(quoted.IsCloud());
    EXPECT_EQ(Text(quoted.LocalPath()), "\"/data/my file.csv\"");
    FilePathSpec plain("/data/file.csv", true, true);
    EXPECT_EQ(Text(plain.LocalPath()), "/data/file.csv");
    EXPECT_EQ(plain.PrepareWrite(), 1);
    EXPECT_EQ(plain.Commit(), -1);
}

TEST_F(FilePathSpecTest, WrittenCloudFileIsUploadedOnce)
{
    {
        FilePathSpec spec("testcloud:/out/result.csv", true, true);
        ASSERT_TRUE(spec.IsCloud());
        EXPECT_EQ(spec.PrepareWrite(), 1);
        const std::string local = Text(spec.LocalPath());
        EXPECT_EQ(fs::path(local).extension(), ".csv");
        std::ofstream(local) << "a,b\n";
    }
    EXPECT_EQ(provider.uploads, 1);
    EXPECT_EQ(provider.files["out/result.csv"], "a,b\n");
    EXPECT_EQ(ErrorCode(), 0);

    FilePathSpec again("testcloud:/out/result.csv", true, true);
    std::ofstream(Text(again.LocalPath())) << "new";
    EXPECT_EQ(again.Commit(), 0);
    EXPECT_EQ(again.Commit(), -1);
    EXPECT_EQ(provider.uploads, 2);
}

TEST_F(FilePathSpecTest, DeclinedOverwriteUploadsNothing)
{
    RecordingUiHost host(UiAnswer::No);
    ScopedUiHost scoped(&host);
    std::ofstream(Text(ResolveRemotePath("testcloud:/kept.txt"))) << "old";
    {
        FilePathSpec spec("testcloud:/kept.txt", true, true);
        EXPECT_EQ(spec.PrepareWrite(), 0);
        EXPECT_FALSE(spec.WritesBack());
    }
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(provider.uploads, 0);
}

TEST_F(FilePathSpecTest, FailedUploadIsReported)
{
    provider.failUploads = true;
    {
        FilePathSpec spec("testcloud:/x.txt", true, true);
        std::ofstream(Text(spec.LocalPath())) << "x";
    }
    EXPECT_EQ(ErrorCode(), kErrCloudUpload);
    EXPECT_EQ(Text(CurrentError().prefix), "testcloud:/x.txt");
}

TEST_F(FilePathSpecTest, DownloadedCopyIsReusedAndDeleted)
{
    provider.files["in/data.csv"] = "1,2\n";
    std::string local;
    {
        FilePathSpec spec("\"testcloud:/in/data.csv\"", false, true);
        local = Text(spec.LocalPath());
        ASSERT_EQ(local.front(), '"');
        local = local.substr(1, local.size() - 2);
        EXPECT_EQ(ReadFile(local), "1,2\n");
        EXPECT_EQ(Text(spec.LocalPath()), "\"" + local + "\"");
    }
    EXPECT_EQ(provider.downloads, 1);
    EXPECT_FALSE(fs::exists(local));
    EXPECT_EQ(provider.uploads, 0);
}

TEST_F(FilePathSpecTest, FailedDownloadGivesTheName)
{
    FilePathSpec spec("testcloud:/missing.csv", false, true);
    EXPECT_EQ(Text(spec.LocalPath()), "testcloud:/missing.csv");
    EXPECT_EQ(ErrorCode(), kErrCloudDownload);
    EXPECT_EQ(Text(CurrentError().prefix), "testcloud:/missing.csv");
}

TEST_F(FilePathSpecTest, UnservedLocationIsAnError)
{
    for (bool write : {false, true}) {
        ClearError();
        {
            FilePathSpec spec("elsewhere:/file.csv", write, write);
            EXPECT_TRUE(spec.IsCloud());
            EXPECT_EQ(Text(spec.LocalPath()), "");
            EXPECT_NE(ErrorCode(), 0);
            EXPECT_NE(std::string(FormatErrorMessage().optr()).find("No cloud storage provider serves"),
                      std::string::npos);
        }
        EXPECT_EQ(provider.uploads, 0);
    }
}

TEST_F(FilePathSpecTest, DisabledSupportIsReported)
{
    SetCloudSupportEnabled(false);
    FilePathSpec spec("testcloud:/file.csv", false, true);
    EXPECT_EQ(ErrorCode(), kErrCloudDisabled);
    EXPECT_EQ(Text(spec.LocalPath()), "");
    EXPECT_EQ(provider.downloads, 0);
}

} // namespace
