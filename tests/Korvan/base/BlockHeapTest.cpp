#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BlockHeap.h"
#include "Registry.h"

namespace {

using SizeClass = BlockHeap::SizeClass;

TEST(BlockHeapTest, SizeClassByLengthAndBackWhenFreed)
{
    const struct {
        int length;
        SizeClass sizeClass;
    } cases[] = {
        {0, SizeClass::Small},       {128, SizeClass::Small},   {129, SizeClass::Medium},
        {4096, SizeClass::Medium},   {4097, SizeClass::Large},  {130048, SizeClass::Large},
        {130049, SizeClass::System},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        const long before = BlockHeap::LiveBlocks(c.sizeClass);
        void* block = BlockHeap::Allocate(c.length);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(BlockHeap::Length(block), c.length);
        EXPECT_EQ(BlockHeap::LiveBlocks(c.sizeClass), before + 1);
        if (c.length > 0)
            std::memset(block, 0xAB, static_cast<size_t>(c.length));
        BlockHeap::Free(block);
        EXPECT_EQ(BlockHeap::LiveBlocks(c.sizeClass), before);
    }
}

TEST(BlockHeapTest, NegativeLengthFailsWithoutTakingABlock)
{
    const long before = BlockHeap::LiveBlocks(SizeClass::System);
    EXPECT_EQ(BlockHeap::Allocate(-1), nullptr);
    EXPECT_EQ(BlockHeap::LiveBlocks(SizeClass::System), before);
}

TEST(BlockHeapTest, ReallocateMovesAndKeepsTheCommonPrefix)
{
    void* fresh = BlockHeap::Reallocate(nullptr, 16);
    EXPECT_NE(fresh, nullptr) << "a null block only allocates";
    BlockHeap::Free(fresh);
    char* block = static_cast<char*>(BlockHeap::Allocate(200));
    for (int i = 0; i < 200; ++i)
        block[i] = static_cast<char>(i);
    char* smaller = static_cast<char*>(BlockHeap::Reallocate(block, 100));
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(BlockHeap::Length(smaller), 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(smaller[i], static_cast<char>(i));
    char* larger = static_cast<char*>(BlockHeap::Reallocate(smaller, 5000));
    ASSERT_NE(larger, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(larger[i], static_cast<char>(i));
    EXPECT_EQ(BlockHeap::Reallocate(larger, -5), nullptr) << "failure keeps the old block";
    EXPECT_EQ(larger[99], static_cast<char>(99));
    BlockHeap::Free(larger);
}

// The memory-reserve value under the product's key.
class ReserveMemTest : public ::testing::Test {
protected:
    static constexpr const char* kKey = "Software\\Velmara Korvan\\Korvan";

    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }

    static void Remove()
    {
        HKEY key = nullptr;
        if (RegistryOpenKey(HKEY_CURRENT_USER, kKey, KEY_ALL_ACCESS, &key) == RegStatus::Ok) {
            RegistryDeleteValue(key, "reserve_mem");
            RegistryCloseKey(key);
        }
    }
    static void Store(uint32_t type, const std::string& text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegistryCreateKey(HKEY_CURRENT_USER, kKey, KEY_ALL_ACCESS, &key), RegStatus::Ok);
        RegistrySetValue(key, "reserve_mem", type, text.c_str(), static_cast<uint32_t>(text.size() + 1));
        RegistryCloseKey(key);
    }
};

TEST_F(ReserveMemTest, ReadsTheLeadingDigitsWithinRange)
{
    EXPECT_EQ(GetReserveMemSetting(), 12) << "missing";
    const struct {
        uint32_t type;
        const char* text;
        int expected;
    } cases[] = {
        {REG_SZ, "7", 7},     {REG_SZ, "0", 0},     {REG_SZ, "20", 20},   {REG_SZ, "25", 12},
        {REG_SZ, "abc", 0},   {REG_SZ, "16mb", 16}, {REG_SZ, "", 0},      {REG_BINARY, "7", 12},
        {REG_SZ, "99999999999999999999", 12},
    };
    for (const auto& c : cases) {
        Store(c.type, c.text);
        EXPECT_EQ(GetReserveMemSetting(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(ReserveMemTest, WritesOnlyValidIndexes)
{
    SetReserveMemSetting(21);
    SetReserveMemSetting(-1);
    EXPECT_EQ(GetReserveMemSetting(), 12);
    SetReserveMemSetting(5);
    EXPECT_EQ(GetReserveMemSetting(), 5);
    SetReserveMemSetting(21);
    EXPECT_EQ(GetReserveMemSetting(), 5);
}

} // namespace
