#include "Scalar.h"

#include "ErrorState.h"
#include "ObjectCopies.h"
#include "ObjectKeywordTables.h"
#include "ObjectTypes.h"
#include "ScalarTable.h"
#include "StringObject.h"
#include "TextFormatting.h"
#include "ViewObject.h"
#include "krvcommon.h"

namespace {

// An object that can be linked offers the link formats too; one that can
// only be embedded the embedding formats; otherwise the plain formats.
constexpr int kLinkableFormats[] = {kClipboardText,           kClipboardLocale,
                                    kClipboardEnhancedMetafile, kClipboardKorvanGuid,
                                    kClipboardEmbeddedObject, kClipboardObjectDescriptor,
                                    kClipboardLinkSource,     kClipboardLinkSourceDescriptor,
                                    kClipboardXlTable,        -1};
constexpr int kEmbeddableFormats[] = {kClipboardText,       kClipboardLocale,         kClipboardEnhancedMetafile,
                                      kClipboardKorvanGuid, kClipboardEmbeddedObject, kClipboardObjectDescriptor,
                                      -1};
constexpr int kPlainFormats[] = {kClipboardText, kClipboardLocale, kClipboardEnhancedMetafile, -1};

// The text form of a value keeps every digit a double carries.
constexpr const char* kClipboardNumberFormat = "g.16";

} // namespace

// ---- OneValueObject ----

const int* LinkableClipboardFormats() { return kLinkableFormats; }

OneValueObject::OneValueObject() : nobject(0) {}

ClassInfoRecord OneValueObject::ClassInfoWithViews(const ViewKeyword* views)
{
    ClassInfoRecord record = CommonClassInfo();
    record.views = views;
    return record;
}

int OneValueObject::RenameIn(ObjectPage* page, const char* name, bool check, bool listed)
{
    m_inPage = nobject::RenameIn(page, name, check, listed);
    return m_inPage;
}

viewObject* OneValueObject::DoCommand(int& code, const vstring* options, const vstring& text)
{
    code = ResolvedViewCode(code);
    viewObject* view = nobject::DoCommand(code, options, text);
    if (view)
        view->SetViewId(code);
    return view;
}

const int* OneValueObject::ClipboardFormats() const
{
    if (UsesFullFormatList())
        return kLinkableFormats;
    if (UsesMiddleFormatList())
        return kEmbeddableFormats;
    return kPlainFormats;
}

int OneValueObject::ResolvedViewCode(int viewCode) const { return viewCode < 0 ? CurrentView() : viewCode; }

void OneValueObject::SetViewCommandText(vstring* commandText, const char* suffix) const
{
    if (!commandText)
        return;
    *commandText = DisplayLabel();
    *commandText += suffix;
}

viewObject* OneValueObject::FinishMenuView(viewObject* view, int passedCode, int mode, vstring* commandText)
{
    viewObject* prepared = PrepareView(ResolvedViewCode(passedCode), view, mode, commandText);
    if (prepared)
        prepared->SetViewId(passedCode);
    return prepared;
}

// ---- Scalar ----

Scalar::Scalar(double value) : m_value(dNA)
{
    if (!ErrorCode())
        m_value = value;
}

Scalar::Scalar(const Scalar& other) : OneValueObject(), m_value(dNA)
{
    if (!ErrorCode())
        m_value = other.m_value;
}

Scalar::~Scalar() = default;

int Scalar::TypeCode() const { return kTypeScalar; }

const ClassInfoRecord& Scalar::ClassInfo() const
{
    static const ClassInfoRecord record = ClassInfoWithViews(ScalarViewKeywords);
    return record;
}

nobject* Scalar::CopyTo(const char* name)
{
    if (ErrorCode())
        return nullptr;
    return PlaceCopy(new Scalar(m_value), name);
}

viewObject* Scalar::DoMenuCommand(int viewCode, int mode, vstring* commandText)
{
    viewObject* view = nullptr;
    if (ResolvedViewCode(viewCode) == kScalarSheetView) {
        view = new ScalarTable(*this);
        SetViewCommandText(commandText, ".sheet");
    }
    return FinishMenuView(view, viewCode, mode, commandText);
}

vstring& Scalar::ClipboardText() const { return FormatNumberText(m_value, kClipboardNumberFormat); }

int Scalar::CopyToClipboard() const
{
    if (ErrorCode())
        return 0;
    return vstring_krv(ClipboardText().optr()).CopyToClipboard();
}
