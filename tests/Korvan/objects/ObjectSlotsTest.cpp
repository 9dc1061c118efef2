// The slot table of the object chain: what an object that overrides nothing
// answers, and how data members and views are reached by code.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Array.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectCodeTables.h"
#include "ObjectLabels.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "StringObject.h"
#include "ViewObject.h"
#include "WorkfileRecordBuffer.h"

namespace {

// A named object of a chosen kind and value kind that overrides nothing
// else.
class PlainObject : public nobject {
public:
    explicit PlainObject(int type = kTypeAll, int valueKind = kTypePlainObject)
        : nobject(8), m_type(type), m_valueKind(valueKind)
    {
    }
    int TypeCode() const override { return m_type; }
    int ValueKind() const override { return m_valueKind; }

private:
    int m_type;
    int m_valueKind;
};

struct SlotCase {
    int slot;
    const char* name;
    std::function<double(nobject&)> call;
    double expected;
    int error;
};

void CheckSlots(nobject& object, const std::vector<SlotCase>& cases)
{
    for (const SlotCase& c : cases) {
        ClearError();
        EXPECT_EQ(c.call(object), c.expected) << "slot " << c.slot << " " << c.name;
        EXPECT_EQ(ErrorCode(), c.error) << "slot " << c.slot << " " << c.name;
    }
    ClearError();
}

double IsNull(const void* p) { return p == nullptr ? 1 : 0; }

TEST(ObjectSlotsTest, DefaultsOfANamedObjectThatOverridesNothing)
{
    ClearError();
    nobject object(0);
    workIOFile file;
    diskBuffer buffer(file, 1, 16);
    const std::vector<SlotCase> cases = {
        {0, "WriteData", [&](nobject& o) { return o.WriteData(buffer); }, 0, kErrNoWriter},
        {4, "IsSeriesLike", [](nobject& o) { return o.IsSeriesLike(); }, 0, 0},
        {5, "IsGraph", [](nobject& o) { return o.IsGraph(); }, 0, 0},
        {6, "IsGroupLike", [](nobject& o) { return o.IsGroupLike(); }, 0, 0},
        {7, "IsProxySeries", [](nobject& o) { return o.IsProxySeries(); }, 0, 0},
        {8, "TypeCode", [](nobject& o) { return o.TypeCode(); }, 0, 0},
        {9, "ValueKind", [](nobject& o) { return o.ValueKind(); }, 199, 0},
        {16, "TextColor", [](nobject& o) { return o.TextColor(); }, kWindowTextColour, 0},
        {17, "IsListed", [](nobject& o) { return o.IsListed(); }, 1, 0},
        {18, "IsNamedObject", [](nobject& o) { return o.IsNamedObject(); }, 1, 0},
        {19, "IsBufferObject", [](nobject& o) { return o.IsBufferObject(); }, 1, 0},
        {25, "OwnMemberTable", [](nobject& o) { return IsNull(o.OwnMemberTable()); }, 1, 0},
        {28, "IsNotFlag4Type", [](nobject& o) { return o.IsNotFlag4Type(); }, 1, 0},
        {30, "DisplayFamily", [](nobject& o) { return o.DisplayFamily(); }, 6, 0},
        {40, "ClassInfoValue", [](nobject& o) { return o.ClassInfoValue(); }, 108, 0},
        {39, "ClassInfo number", [](nobject& o) { return o.ClassInfo().number; }, 810, 0},
        {43, "AllowsTransforms", [](nobject& o) { return o.AllowsTransforms(); }, 0, 0},
        {44, "ViewMenuNumber", [](nobject& o) { return o.ViewMenuNumber(); }, 0, 0},
        {45, "ProcMenuNumber", [](nobject& o) { return o.ProcMenuNumber(); }, 0, 0},
        {46, "ObjectMenuNumber", [](nobject& o) { return o.ObjectMenuNumber(); }, 26, 0},
        {47, "ViewOptionsMenuNumber", [](nobject& o) { return o.ViewOptionsMenuNumber(); }, 0, 0},
        {48, "CurrentView", [](nobject& o) { return o.CurrentView(); }, 0, 0},
        {52, "LastWriteTime", [](nobject& o) { return o.LastWriteTime(); }, 0, 0},
        {54, "ProtectionFlags", [](nobject& o) { return o.ProtectionFlags(); }, 0, 0},
        {55, "IsOrdinaryMember", [](nobject& o) { return o.IsOrdinaryMember(); }, 1, 0},
        {56, "IsNotFlag1Type", [](nobject& o) { return o.IsNotFlag1Type(); }, 1, 0},
        {61, "IsDatabaseOrDatasetLink", [](nobject& o) { return o.IsDatabaseOrDatasetLink(); }, 0, 0},
        {62, "IsFormula", [](nobject& o) { return o.IsFormula(); }, 0, 0},
        {64, "IsAutoUpdating", [](nobject& o) { return o.IsAutoUpdating(); }, 0, 0},
        {65, "IsPageSpecial", [](nobject& o) { return o.IsPageSpecial(); }, 0, 0},
        {66, "IsView", [](nobject& o) { return o.IsView(); }, 0, 0},
        {67, "IsTextObject", [](nobject& o) { return o.IsTextObject(); }, 0, 0},
        {68, "OffersAddinsMenu", [](nobject& o) { return o.OffersAddinsMenu(); }, 1, 0},
        {70, "Flag70", [](nobject& o) { return o.Flag70(); }, 0, 0},
        {71, "CopyTo", [](nobject& o) { return IsNull(o.CopyTo("COPY")); }, 1, 0},
        {76, "HasMember empty", [](nobject& o) { return o.HasMember(vstring()); }, 0, 0},
        {77, "DefinitionText", [](nobject& o) { return o.DefinitionText().len(); }, 0, 0},
        {78, "AlignToSample", [](nobject& o) { return o.AlignToSample(); }, 1, 0},
        {79, "EstimationCount", [](nobject& o) { return o.EstimationCount(); }, 0, 0},
        {80, "NewSimulationCoefficients", [](nobject& o) { return IsNull(o.NewSimulationCoefficients()); }, 1, 0},
        {81, "StandardError is NA", [](nobject& o) { return std::isnan(o.StandardError()) ? 1 : 0; }, 1, 0},
        {82, "ModelText", [](nobject& o) { return IsNull(o.ModelText(0, 0, "")); }, 1, 0},
        {83, "ColumnLabel", [](nobject& o) { return IsNull(o.ColumnLabel(0)); }, 1, 0},
        {84, "RowLabel", [](nobject& o) { return IsNull(o.RowLabel(0)); }, 1, 0},
        {85, "DoMenuCommand", [](nobject& o) { return IsNull(o.DoMenuCommand(0, 1, nullptr)); }, 1, 0},
        {88, "IsObservationBased", [](nobject& o) { return o.IsObservationBased(); }, 0, 0},
        {90, "AllowsCommand", [](nobject& o) { return o.AllowsCommand(); }, 1, 0},
        {99, "LiveVersion", [](nobject& o) { return o.LiveVersion() == &o ? 1 : 0; }, 1, 0},
        {102, "NewWindow", [](nobject& o) { return IsNull(o.NewWindow()); }, 1, 0},
        {110, "Hook110", [](nobject& o) { return o.Hook110(); }, 0, kErrInternal},
        {114, "ObservationCount", [](nobject& o) { return o.ObservationCount(); }, 0, kErrInternal},
        {115, "CoefficientCount", [](nobject& o) { return o.CoefficientCount(); }, 0, kErrInternal},
        {116, "Hook116", [](nobject& o) { return o.Hook116(); }, 1, kErrInternal},
        {118, "Hook118", [](nobject& o) { o.Hook118(); return 0; }, 0, kErrInternal},
        {122, "CanMakeModel", [](nobject& o) { return o.CanMakeModel(); }, 0, 0},
        {124, "RenderBitmap", [](nobject& o) { return o.RenderBitmap(); }, 0, 0},
        {126, "ClipboardFormats", [](nobject& o) { return o.ClipboardFormats()[0]; }, -1, 0},
        {127, "ClipboardFormatsForView", [](nobject& o) { return o.ClipboardFormatsForView(0)[0]; }, -1, 0},
        {128, "UsesFullFormatList", [](nobject& o) { return o.UsesFullFormatList(); }, 1, 0},
        {129, "UsesMiddleFormatList", [](nobject& o) { return o.UsesMiddleFormatList(); }, 1, 0},
        {130, "IsLinkableForward", [](nobject& o) { return o.IsLinkableForward(); }, 0, 0},
        {133, "IsLink", [](nobject& o) { return o.IsLink(); }, 0, 0},
        {134, "DependencyKind", [](nobject& o) { return o.DependencyKind(); }, 0, 0},
        {135, "DefinitionCaption", [](nobject& o) { return o.DefinitionCaption().len(); }, 0, 0},
        {21, "DataMember unknown code", [](nobject& o) {
             ObjectRef ref;
             o.DataMember(ref, vstring("@X"), vstring(), 9999);
             return IsNull(ref.target);
         }, 1, kErrNotAMember},
        {89, "ViewCode unknown", [](nobject& o) { return o.ViewCode(vstring("NOSUCHVIEW")); }, -1, kErrNotAView},
    };
    CheckSlots(object, cases);
}

TEST(ObjectSlotsTest, DefaultsOfViewsAndListViews)
{
    viewObject view(0);
    listViewObject list(0);
    const std::vector<SlotCase> viewCases = {
        {66, "IsView", [](nobject& o) { return o.IsView(); }, 1, 0},
        {70, "Flag70", [](nobject& o) { return o.Flag70(); }, 1, 0},
    };
    CheckSlots(view, viewCases);

    struct ViewCase {
        int slot;
        const char* name;
        std::function<double(viewObject&)> call;
        double expected;
    };
    const ViewCase cases[] = {
        {137, "CreateSubWindow", [](viewObject& v) { return IsNull(v.CreateSubWindow(nullptr)); }, 1},
        {138, "AttachSubWindow", [](viewObject& v) { return IsNull(v.AttachSubWindow(nullptr)); }, 1},
        {142, "Print", [](viewObject& v) { return v.Print(); }, 0},
        {143, "FrozenCopy", [](viewObject& v) { return IsNull(v.FrozenCopy()); }, 1},
        {145, "Number145", [](viewObject& v) { return v.Number145(); }, 8},
        {148, "Number148", [](viewObject& v) { return v.Number148(); }, 1.0},
        {149, "ViewedObject", [](viewObject& v) { return IsNull(v.ViewedObject()); }, 1},
        {152, "Hook152", [](viewObject& v) { return v.Hook152(); }, 0},
        {156, "CreateEmbeddedWindow", [](viewObject& v) { return v.CreateEmbeddedWindow(); }, 0},
        {157, "Hook157", [](viewObject& v) { return v.Hook157(); }, 0},
        {158, "Number158", [](viewObject& v) { return v.Number158(); }, 300},
        {159, "Number159", [](viewObject& v) { return v.Number159(); }, 300},
        {160, "EmbeddedWidth", [](viewObject& v) { return v.EmbeddedWidth(nullptr); }, 0.0},
        {163, "ItemOptionsText", [](viewObject& v) { return v.ItemOptionsText().len(); }, 0},
        {167, "ItemTypeText", [](viewObject& v) { return IsNull(v.ItemTypeText()); }, 1},
        {169, "Hook169", [](viewObject& v) { return v.Hook169().len(); }, 0},
    };
    for (const ViewCase& c : cases) {
        EXPECT_EQ(c.call(view), c.expected) << "slot " << c.slot << " " << c.name;
        EXPECT_EQ(c.call(list), c.expected) << "list view, slot " << c.slot << " " << c.name;
    }
    EXPECT_EQ(ErrorCode(), 0);

    EXPECT_EQ(list.TypeCode(), kTypeListView);
    EXPECT_EQ(list.Hook176(), 0);
    EXPECT_EQ(list.ListColumns(), nullptr);
    EXPECT_STREQ(list.ItemColumnText(0, 0).optr(), "");
    EXPECT_EQ(list.ItemColumnStyle(0, 0), 0);

    view.SetViewMode(4);
    EXPECT_EQ(view.ViewMode(), 4);
    PlainObject owner;
    view.SetOwner(&owner);
    EXPECT_EQ(view.CommitEdits(), 1);
    EXPECT_EQ(view.Owner(), nullptr);
}

// Counting and delete-when-released behave the same for a block array and
// a named object: both are buffer objects of the one chain.
class CountedArray : public Array<double> {
public:
    explicit CountedArray(bool* destroyed) : m_destroyed(destroyed) {}
    ~CountedArray() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

class CountedObject : public nobject {
public:
    explicit CountedObject(bool* destroyed) : nobject(0), m_destroyed(destroyed) {}
    ~CountedObject() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

TEST(ObjectSlotsTest, ArraysAndNamedObjectsAreCountedThroughTheOneChain)
{
    bool arrayGone = false;
    bool objectGone = false;
    bufferObject* members[] = {new CountedArray(&arrayGone), new CountedObject(&objectGone)};
    bool* gone[] = {&arrayGone, &objectGone};
    for (int i = 0; i < 2; ++i) {
        bufferObject* member = members[i];
        EXPECT_EQ(member->IsBufferObject(), 1);
        member->SetFlags(bufferObject::kDeleteWhenReleased);
        EXPECT_EQ(member->AddRef(), 1);
        EXPECT_EQ(member->AddRef(), 2);
        EXPECT_EQ(member->Release(), 0);
        EXPECT_FALSE(*gone[i]);
        EXPECT_EQ(member->Release(), 1) << "the last release deletes a temporary";
        EXPECT_TRUE(*gone[i]);
    }
}

// An object with a view table of its own and a member table of its class.
class ViewedObject : public nobject {
public:
    ViewedObject() : nobject(0)
    {
        m_info.views = kViews;
        m_info.value = 5;
    }
    const ClassInfoRecord& ClassInfo() const override { return m_info; }
    const MemberKeyword* ClassMemberTable() const override { return kMembers; }
    const MemberKeyword* OwnMemberTable() const override { return m_own; }
    void SetOwnTable(const MemberKeyword* table) { m_own = table; }

    static constexpr ViewKeyword kViews[] = {{"SHEET", 1, 0}, {"GRAPH", 5, 0}, {"LABEL", 77, 0}, {nullptr, 0, 0}};
    static constexpr MemberKeyword kMembers[] = {
        {"@OBS", 300, 900, 0}, {"@NAME", 300, 901, 0}, {nullptr, kTokenNoMember, 0, 0}};

private:
    ClassInfoRecord m_info;
    const MemberKeyword* m_own = nullptr;
};

TEST(ObjectSlotsTest, ViewCodeSearchesTheClassTableThenTheCommonCommands)
{
    ClearError();
    ViewedObject object;
    object.SetNameRaw("OBJ");
    object.Header()->currentView = 7;
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"graph", 5},       // the class table, any case
        {"", 0},            // an empty name is DEFAULT
        {"Last", 7},        // the view last shown
        {"label", 77},      // the class table comes before the common one
        {"ClearHist", 5200} // the common commands, caseless
    };
    for (const auto& c : cases) {
        EXPECT_EQ(object.ViewCode(vstring(c.name)), c.code) << c.name;
        EXPECT_EQ(ErrorCode(), 0) << c.name;
    }
    EXPECT_EQ(object.ViewCode(vstring("nosuch")), -1);
    EXPECT_STREQ(FormatErrorMessage().optr(), "nosuch is not a valid view for OBJ.");
    ClearError();
}

TEST(ObjectSlotsTest, LookupMemberSearchesOwnThenClassThenCommonTables)
{
    ViewedObject object;
    int code = 0;
    EXPECT_EQ(object.LookupMember(vstring("@obs"), code), 300);
    EXPECT_EQ(code, 900);
    EXPECT_EQ(object.LookupMember(vstring("@NAME"), code), 300) << "the class table first";
    EXPECT_EQ(code, 901);
    EXPECT_EQ(object.LookupMember(vstring("@attr"), code), kTokenAttributeMember);
    EXPECT_EQ(code, kMemberAttribute);

    static constexpr MemberKeyword own[] = {{"@OBS", 301, 902, 0}, {nullptr, kTokenNoMember, 0, 0}};
    object.SetOwnTable(own);
    EXPECT_EQ(object.LookupMember(vstring("@OBS"), code), 301);
    EXPECT_EQ(code, 902);

    code = 0;
    EXPECT_EQ(object.LookupMember(vstring("@NOSUCHMEMBER"), code), kTokenNoMember);
    EXPECT_EQ(code, 0);
    nobject plain(0);
    EXPECT_EQ(plain.LookupMember(vstring("@DESCRIPTION"), code), kTokenMember);
    EXPECT_EQ(code, kMemberDescription);
    code = 0;
    EXPECT_EQ(plain.LookupMember(vstring("@DESCRIPTIONXXXXX"), code), kTokenNoMember)
        << "17 characters never match";
    EXPECT_EQ(code, 0);
}

// The text a data member answers, reached by its name as a caller does.
std::string Member(nobject& object, const char* name, const char* args = "")
{
    int code = 0;
    if (object.LookupMember(vstring(name), code) == kTokenNoMember)
        return "<no member>";
    ObjectRef ref;
    object.DataMember(ref, vstring(name), vstring(args), code);
    if (!ref.target)
        return "<none>";
    EXPECT_EQ(ref.owned, 1);
    EXPECT_EQ(ref.target->TypeCode(), kTypeStringObject);
    std::string text = static_cast<vstring_krv*>(ref.target)->Text().optr();
    DropObjectRef(ref);
    return text;
}

TEST(ObjectSlotsTest, CommonDataMembersByName)
{
    ClearError();
    PlainObject series(kTypeSeries, kTypeSeries);
    series.SetNameRaw("GDP");
    EXPECT_EQ(Member(series, "@NAME"), "GDP");
    EXPECT_EQ(Member(series, "@displayname"), "GDP") << "no display name: the name";
    EXPECT_EQ(Member(series, "@UNITS"), "");

    auto* labels = new nobLabel;
    labels->displayName = "Gross product";
    labels->description = "Quarterly";
    labels->custom.push_back(vstring("[Units] bn"));
    labels->custom.push_back(vstring("[Source] Office"));
    labels->remarks.push_back(vstring("first"));
    labels->remarks.push_back(vstring("second"));
    series.SetLabels(labels);

    const struct {
        const char* member;
        const char* args;
        const char* value;
    } cases[] = {
        {"@DISPNAME", "", "Gross product"}, {"@TYPE", "", "SERIES"},       {"@DTYPE", "", "SERIES"},
        {"@UNITS", "", "bn"},               {"@SOURCE", "", "Office"},     {"@DESCRIP", "", "Quarterly"},
        {"@DESCRIPTION", "", "Quarterly"},  {"@REMARKS", "", "first second"}, {"@ATTR", "\"units\"", "bn"},
        {"@MEMBERS", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Member(series, c.member, c.args), c.value) << c.member;
    EXPECT_EQ(Member(series, "@UPDATETIME").rfind("Last updated: ", 0), 0u);
    EXPECT_EQ(ErrorCode(), 0);

    // Kinds @TYPE reports in place of the object's own.
    const struct {
        int type;
        int valueKind;
        const char* value;
    } kinds[] = {{kTypeSym, 0, "MATRIX"}, {kTypeVector, 0, "MATRIX"}, {kTypeLink, kTypeAlpha, "ALPHA"},
                 {kTypeCoef, 0, "COEF"}};
    for (const auto& k : kinds) {
        PlainObject object(k.type, k.valueKind);
        EXPECT_EQ(Member(object, "@TYPE"), k.value) << k.type;
    }
}

TEST(ObjectSlotsTest, MemberErrorsAndHasMember)
{
    ClearError();
    PlainObject object;
    object.SetNameRaw("X1");
    ObjectRef ref;
    object.DataMember(ref, vstring("@FOO"), vstring(), 4242);
    EXPECT_EQ(ref.target, nullptr);
    EXPECT_STREQ(FormatErrorMessage().optr(), "@FOO is not a member or procedure of X1.");

    // Nothing is done while an error is pending.
    object.DataMember(ref, vstring("@NAME"), vstring(), kMemberName);
    EXPECT_EQ(ref.target, nullptr);
    ClearError();

    EXPECT_EQ(object.HasMember(vstring("SOMETHING")), 0);
    EXPECT_EQ(ErrorCode(), 0) << "a missing member is an answer, not an error";
}

TEST(ObjectSlotsTest, HasMemberMemberAnswersAScalar)
{
    ClearError();
    PlainObject series(kTypeSeries, kTypeSeries);
    series.SetNameRaw("GDP");
    const struct {
        const char* args;
        double expected;
    } cases[] = {
        {"\"@NAME\"", 1}, {"@name", 1}, {"\"@ATTR\"", 1}, {"\"@HASMEMBER\"", 1},
        {"\"@NOSUCH\"", 0}, {"\"\"", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        int code = 0;
        ASSERT_EQ(series.LookupMember(vstring("@hasmember"), code), kTokenMember);
        ObjectRef ref;
        series.DataMember(ref, vstring("@HASMEMBER"), vstring(c.args), code);
        ASSERT_NE(ref.target, nullptr) << c.args;
        EXPECT_EQ(ref.owned, 1);
        ASSERT_EQ(ref.target->TypeCode(), kTypeScalar) << c.args;
        EXPECT_EQ(static_cast<Scalar*>(ref.target)->Value(), c.expected) << c.args;
        EXPECT_EQ(ErrorCode(), 0) << c.args;
        DropObjectRef(ref);
    }
    EXPECT_EQ(series.HasMember(vstring("@DESCRIPTION")), 1);
}

TEST(ObjectSlotsTest, DisplayLabels)
{
    PlainObject named(kTypeSeries);
    named.SetNameRaw("GDP_REAL");
    EXPECT_STREQ(named.DisplayLabel().optr(), "gdp_real");
    PlainObject matrix(kTypeMatrix);
    EXPECT_STREQ(matrix.DisplayLabel().optr(), "{%matrix}");

    class DerivedSeries : public PlainObject {
    public:
        DerivedSeries() : PlainObject(kTypeSeries) {}
        int IsUnnamedDerived() const override { return 1; }
    } derived;
    EXPECT_STREQ(derived.DisplayLabel().optr(), "{%series}");

    viewObject view(0);
    view.SetOwner(&named);
    EXPECT_STREQ(view.DisplayLabel().optr(), "gdp_real") << "a view is labelled as its owner";
}

TEST(ObjectSlotsTest, CopyAttributesReplacesOrRemovesTheLabels)
{
    PlainObject source;
    auto* labels = new nobLabel;
    labels->description = "kept";
    source.SetLabels(labels);
    PlainObject target;
    target.CopyAttributesFrom(&source, false);
    EXPECT_EQ(target.Labels(), nullptr);
    target.CopyAttributesFrom(&source, true);
    const auto* copied = dynamic_cast<const nobLabel*>(target.Labels());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, labels);
    EXPECT_STREQ(copied->description.optr(), "kept");
    PlainObject bare;
    target.CopyAttributesFrom(&bare, true);
    EXPECT_EQ(target.Labels(), nullptr);
}

TEST(ObjectSlotsTest, StoreExtrasAppendsOnlyARecordThatWasWritten)
{
    ClearError();
    workIOFile file;
    const unsigned char lead[] = {9, 9, 9, 9};
    file.Write(lead, sizeof lead);

    PlainObject plain;
    EXPECT_EQ(plain.StoreExtras(file), 0);
    EXPECT_EQ(file.Size(), 4);

    class WithExtras : public PlainObject {
    public:
        int WriteExtras(diskBuffer& buffer, workIOFile&) override
        {
            buffer.WriteInt16(7);
            buffer.WriteU8(1);
            return 3;
        }
    } extras;
    EXPECT_EQ(extras.StoreExtras(file), 4);
    ASSERT_EQ(file.Size(), 7);
    EXPECT_EQ(file.Bytes()[4], 7);
    EXPECT_EQ(file.Bytes()[6], 1);
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
