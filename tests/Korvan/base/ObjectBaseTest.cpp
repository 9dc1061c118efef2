#include <gtest/gtest.h>

#include "Array.h"
#include "ErrorState.h"
#include "ObjectBase.h"
#include "ObjectTypes.h"

namespace {

class Buffered : public bufferObject {};

TEST(BufferObjectTest, AllocateResizeAndFree)
{
    Buffered object;
    EXPECT_EQ(object.Block(), nullptr);
    EXPECT_EQ(object.Data(), nullptr);

    char* block = static_cast<char*>(object.AllocateBuffer(100));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(object.Data(), nullptr) << "too short for the object header";
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<char>(i + 1);

    char* grown = static_cast<char*>(object.ResizeBuffer(200));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(object.BlockLength(), 200);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(grown[i], static_cast<char>(i + 1));

    char* shrunk = static_cast<char*>(object.ResizeBuffer(100));
    ASSERT_NE(shrunk, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(shrunk[i], static_cast<char>(i + 1));

    EXPECT_EQ(object.ResizeBuffer(-1), nullptr);
    EXPECT_EQ(object.Block(), shrunk) << "a failed resize keeps the block";

    char* large = static_cast<char*>(object.AllocateBuffer(1000));
    EXPECT_EQ(object.Data(), large + bufferObject::kObjectHeaderBytes);

    EXPECT_EQ(object.AllocateBuffer(0), nullptr);
    EXPECT_EQ(object.Block(), nullptr);
    EXPECT_EQ(object.Data(), nullptr);
}

TEST(BufferObjectTest, SwapBuffersExchangesBlocksAndData)
{
    Buffered a;
    Buffered b;
    char* large = static_cast<char*>(a.AllocateBuffer(500));
    char* small = static_cast<char*>(b.AllocateBuffer(50));
    bufferObject::SwapBuffers(a, b);
    EXPECT_EQ(a.Block(), small);
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(b.Block(), large);
    EXPECT_EQ(b.Data(), large + bufferObject::kObjectHeaderBytes);
}

// An array that counts its destructions, so that a test sees whether
// Release or ReleaseOrDelete deleted it.
class TrackedArray : public Array<int> {
public:
    explicit TrackedArray(int* destroyed) : m_destroyed(destroyed) {}
    ~TrackedArray() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(BufferObjectTest, ArrayIsCountedAndDeletedWhenReleasedOnlyWhenTemporary)
{
    int destroyed = 0;
    auto* kept = new TrackedArray(&destroyed);
    ASSERT_NE(kept->Allocate(10), nullptr);
    EXPECT_EQ(kept->AddRef(), 1);
    EXPECT_EQ(kept->AddRef(), 2);
    EXPECT_EQ(kept->Release(), 0);
    EXPECT_EQ(kept->Release(), 0);
    EXPECT_EQ(kept->Release(), 0) << "the count stays at 0";
    EXPECT_EQ(kept->RefCount(), 0);
    EXPECT_EQ(destroyed, 0) << "an object not marked temporary belongs to its holder";

    auto* temporary = new TrackedArray(&destroyed);
    temporary->SetFlags(bufferObject::kDeleteWhenReleased);
    temporary->AddRef();
    temporary->AddRef();
    EXPECT_EQ(temporary->Release(), 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(temporary->Release(), 1);
    EXPECT_EQ(destroyed, 1) << "the last release deletes a temporary";

    EXPECT_EQ(ReleaseOrDelete(kept), 1) << "not temporary: deleted whatever its count";
    EXPECT_EQ(destroyed, 2);
}

TEST(BufferObjectTest, ReleaseOrDeleteKeepsAStillReferencedTemporary)
{
    int destroyed = 0;
    auto* array = new TrackedArray(&destroyed);
    array->SetFlags(bufferObject::kDeleteWhenReleased);
    array->AddRef();
    array->AddRef();
    EXPECT_EQ(ReleaseOrDelete(array), 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(array->RefCount(), 1);
    EXPECT_EQ(ReleaseOrDelete(array), 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ReleaseOrDelete(nullptr), 0);
}

TEST(ObjectRootTest, HasNoMembersAndCountsNothing)
{
    ClearError();
    object root;
    EXPECT_EQ(root.TypeCode(), kTypePlainObject);
    EXPECT_EQ(root.IsBufferObject(), 0);
    EXPECT_EQ(root.AddRef(), 1);
    EXPECT_EQ(root.Release(), 0);
    EXPECT_STREQ(root.Name(), "");

    int code = 0;
    EXPECT_EQ(root.LookupMember(vstring("@NAME"), code), kTokenNoMember);
    EXPECT_EQ(code, 0);

    object other;
    ObjectRef ref;
    SetObjectRef(ref, &other, 0);
    root.DataMember(ref, vstring("@NAME"), vstring(), 1343);
    EXPECT_EQ(ref.target, nullptr);
    EXPECT_EQ(ErrorCode(), kErrNoMethods);
    ClearError();
}

TEST(ObjectRootTest, DropObjectRefReleasesOnlyOwnedAnswers)
{
    int destroyed = 0;
    TrackedArray held(&destroyed);
    ObjectRef ref;
    SetObjectRef(ref, &held, 0);
    DropObjectRef(ref);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(ref.target, nullptr);

    SetObjectRef(ref, new TrackedArray(&destroyed), 1);
    DropObjectRef(ref);
    EXPECT_EQ(destroyed, 1);
}

} // namespace
