#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "StrPtrArray.h"
#include "StringAllocators.h"

namespace {

std::vector<std::string> Texts(const StrPtrArray& a)
{
    std::vector<std::string> out;
    for (int i = 0; i < a.count; ++i)
        out.push_back(a.Entry(i) ? a.Entry(i) : "(null)");
    return out;
}

StrPtrArray Table(IStrAllocator* heap, int maxLength, std::initializer_list<const char*> texts)
{
    StrPtrArray a(static_cast<int>(texts.size()), maxLength, heap);
    int i = 0;
    for (const char* t : texts) {
        if (t)
            a.Ref(i).AssignText(t);
        ++i;
    }
    return a;
}

TEST(StrPtrArrayTest, CopyFromSharesCopiesOrPointsByAllocator)
{
    CrtHeapStrAllocator heap, other;
    StrPtrArray source = Table(&heap, 5, {"alpha", "be", nullptr});

    StrPtrArray same(3, 5, &heap);
    same.CopyFrom(source);
    EXPECT_EQ(same.Entry(0), source.Entry(0));
    EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(source.Entry(0)), 1);

    StrPtrArray copied(3, 2, &other);
    copied.CopyFrom(source);
    EXPECT_NE(copied.Entry(0), source.Entry(0));
    EXPECT_EQ(Texts(copied), (std::vector<std::string>{"alpha", "be", "(null)"}));

    StrPtrArray pointers(3, 1, nullptr);
    pointers.CopyFrom(source);
    EXPECT_EQ(pointers.Entry(1), source.Entry(1));
    EXPECT_EQ(pointers.maxLength, 5);

    same.Release();
    EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(source.Entry(0)), 0);
    copied.Release();
    source.Release();
}

TEST(StrPtrArrayTest, JoinWritesFullTextsBare)
{
    CrtHeapStrAllocator heap;
    StrPtrArray a = Table(&heap, 4, {"ab", "full", "a b"});
    EXPECT_STREQ(a.Join("<", ">", false).optr(), "<ab> full <a b>");
    EXPECT_STREQ(a.Join("", "", true).optr(), "ab full \"a b\"");
    a.Ref(0).AssignText("");
    EXPECT_STREQ(a.Join("", "", true).optr(), "\"\" full \"a b\"");
    a.Release();
}

TEST(StrPtrArrayTest, ResizeMovesReleasesAndShares)
{
    CrtHeapStrAllocator heap;
    {
        // Own block: the texts that do not move are released (none leak).
        StrPtrArray a = Table(&heap, 8, {"a", "b", "c", "d"});
        ASSERT_TRUE(a.Resize(3, 1, nullptr));
        EXPECT_EQ(Texts(a), (std::vector<std::string>{"(null)", "a", "b"}));
        EXPECT_EQ(a.maxLength, INT_MAX);
        ASSERT_TRUE(a.Resize(4, -2, nullptr));
        EXPECT_EQ(Texts(a), (std::vector<std::string>{"b", "(null)", "(null)", "(null)"}));
        a.Release();
    }
    {
        // Shared block: every moved text gets a hold of its own.
        StrPtrArray a = Table(&heap, 8, {"x", "y"});
        StrPtrArray keeper = a;
        ASSERT_TRUE(a.Resize(3, 0, nullptr));
        EXPECT_EQ(Texts(a), (std::vector<std::string>{"x", "y", "(null)"}));
        EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(keeper.Entry(0)), 1);
        a.Release();
        EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(keeper.Entry(0)), 0);
        keeper.Release();
    }
}

TEST(StrPtrArrayTest, FreeStringsSparesASharedBlock)
{
    CrtHeapStrAllocator heap;
    StrPtrArray a = Table(&heap, 8, {"keep"});
    StrPtrArray other = a;
    a.Release(); // shared: only the reference goes
    EXPECT_STREQ(other.Entry(0), "keep");
    other.Release();
}

TEST(StrPtrArrayTest, WritingThroughAReference)
{
    CrtHeapStrAllocator heap;
    StrPtrArray a(2, 3, &heap);
    StrRef ref = a.Ref(0);
    EXPECT_EQ(ref.width, 0) << "a null entry has no width";
    ref.AssignText("abcdef");
    EXPECT_STREQ(a.Entry(0), "abc");
    EXPECT_EQ(ref.width, 3);
    char slot[2] = {'Q', 'R'};
    a.Ref(1).Assign(StrnRef(slot, 2));
    EXPECT_STREQ(a.Entry(1), "QR");
    a.Release();

    static const char outside[] = "outside";
    StrPtrArray pointers(1, 10, nullptr);
    pointers.Ref(0).AssignText(outside);
    EXPECT_EQ(pointers.Entry(0), outside);
}

} // namespace
