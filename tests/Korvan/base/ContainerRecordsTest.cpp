#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BitVector.h"
#include "ContainerRecords.h"
#include "DblMatrix.h"
#include "DblVector.h"
#include "ErrorState.h"
#include "IntMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"

namespace {

class ContainerRecordsTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }

    template <class Container>
    DirectoryEntry Write(const Container& c)
    {
        DirectoryEntry entry;
        WriteRecord(c, file, entry);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(entry.recordType, kContainerRecordType);
        return entry;
    }

    template <class Container>
    void Read(Container& c, const DirectoryEntry& entry)
    {
        diskBuffer context(file, entry);
        ReadRecord(c, context);
    }

    workIOFile file;
};

TEST_F(ContainerRecordsTest, EveryContainerKindRoundTrips)
{
    DblMatrix m(2, 3);
    for (int k = 0; k < 6; ++k)
        m.Data()[k] = k * 1.5 - 2;
    const DirectoryEntry me = Write(m);
    EXPECT_EQ(me.totalLength, 16 + 8 + 48);
    EXPECT_EQ(me.trailingLength, 48);

    IntMatrix im(3, 2);
    for (int k = 0; k < 6; ++k)
        im.Data()[k] = -k * 1000;
    const DirectoryEntry ime = Write(im);

    IntVector iv(5);
    for (int k = 0; k < 5; ++k)
        iv[k] = k * k;
    const DirectoryEntry ive = Write(iv);

    PackedSym s(3);
    for (int k = 0; k < 6; ++k)
        s.Data()[k] = k + 0.25;
    const DirectoryEntry se = Write(s);
    EXPECT_EQ(se.trailingLength, 48);

    BitVector bits(33);
    bits.Set(0);
    bits.Set(32);
    const DirectoryEntry be = Write(bits);
    EXPECT_EQ(be.trailingLength, 8);

    DblVector empty;
    const DirectoryEntry ee = Write(empty);

    DblMatrix m2;
    Read(m2, me);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(m2.Rows(), 2);
    ASSERT_EQ(m2.Cols(), 3);
    EXPECT_EQ(0, std::memcmp(m2.Data(), m.Data(), 48));

    IntMatrix im2;
    Read(im2, ime);
    ASSERT_EQ(im2.Rows(), 3);
    EXPECT_EQ(0, std::memcmp(im2.Data(), im.Data(), 24));

    IntVector iv2;
    Read(iv2, ive);
    ASSERT_EQ(iv2.Length(), 5);
    EXPECT_EQ(iv2[4], 16);

    PackedSym s2;
    Read(s2, se);
    ASSERT_EQ(s2.Order(), 3);
    EXPECT_EQ(0, std::memcmp(s2.Data(), s.Data(), 48));

    BitVector bits2;
    Read(bits2, be);
    ASSERT_EQ(bits2.BitCount(), 33);
    EXPECT_TRUE(bits2.Test(0));
    EXPECT_TRUE(bits2.Test(32));
    EXPECT_FALSE(bits2.Test(1));

    DblVector empty2(4);
    Read(empty2, ee);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(empty2.Length(), 0);
}

TEST_F(ContainerRecordsTest, StridedVectorIsWrittenContiguously)
{
    std::vector<double> storage(12);
    for (int k = 0; k < 12; ++k)
        storage[k] = k;
    const DirectoryEntry e = Write(DblVector::View(storage.data(), 4, 3));
    EXPECT_EQ(e.trailingLength, 32);
    DblVector back;
    Read(back, e);
    ASSERT_EQ(back.Length(), 4);
    EXPECT_EQ(back.Stride(), 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(back[k], 3.0 * k);
}

TEST_F(ContainerRecordsTest, MatchingLengthReusesStorage)
{
    DblVector v(3);
    v[0] = 1;
    v[1] = 2;
    v[2] = 3;
    const DirectoryEntry e = Write(v);
    DblVector target(3);
    double* before = target.Data();
    Read(target, e);
    EXPECT_EQ(target.Data(), before);
    EXPECT_EQ(target[2], 3.0);
}

TEST_F(ContainerRecordsTest, WrongKindOrTruncatedRecordLeavesContainerUnchanged)
{
    PackedSym s(2);
    for (int k = 0; k < 3; ++k)
        s.Data()[k] = k;
    const DirectoryEntry se = Write(s);
    DblMatrix m(1, 1);
    m(0, 0) = 42;
    Read(m, se);
    EXPECT_EQ(ErrorCode(), 500);
    EXPECT_EQ(m.Rows(), 1);
    EXPECT_EQ(m(0, 0), 42.0);
    ClearError();

    DblVector v(50);
    for (int k = 0; k < 50; ++k)
        v[k] = k;
    const DirectoryEntry ve = Write(v);
    // Cut the file inside the elements, inside the header, and claim a
    // shorter trailing block than the dimensions call for.
    for (int64_t keep : {ve.offset + ve.totalLength - 1, ve.offset + 10, ve.offset + 18}) {
        workIOFile cut;
        cut.Bytes().assign(file.Bytes().begin(), file.Bytes().begin() + keep);
        DblVector target(2);
        target[0] = 7;
        diskBuffer context(cut, ve);
        ReadRecord(target, context);
        EXPECT_EQ(ErrorCode(), 502) << keep;
        EXPECT_EQ(target.Length(), 2);
        EXPECT_EQ(target[0], 7.0);
        ClearError();
    }
    DirectoryEntry lying = ve;
    lying.trailingLength -= 8;
    lying.totalLength -= 8;
    DblVector target;
    Read(target, lying);
    EXPECT_EQ(ErrorCode(), 502);
    EXPECT_EQ(target.Length(), 0);
}

TEST_F(ContainerRecordsTest, BigEndianFileIsSwapped)
{
    // A 1-element int vector record written by a big-endian machine.
    const unsigned char record[] = {1, 0, 0, 2, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x12, 0x34, 0x56, 0x78};
    workIOFile big(true);
    big.Write(record, sizeof record);
    DirectoryEntry entry{kContainerRecordType, sizeof record, 4, 0};
    IntVector v;
    diskBuffer context(big, entry);
    ReadRecord(v, context);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(v.Length(), 1);
    EXPECT_EQ(v[0], 0x12345678);
}

} // namespace
