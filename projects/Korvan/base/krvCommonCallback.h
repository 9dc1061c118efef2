#pragma once

// The main program's host for the common library: it lends the library the
// calling thread's error record, scratch text and ring of temporaries, so
// that errors, scratch text and temporaries of both are one. One global
// instance, made during static initialisation, installs itself.

#include "IKRVCommonCallback.h"
#include "vstring.h"

class krvCommonCallback : public IKRVCommonCallback {
public:
    krvCommonCallback();
    krvCommonCallback(const krvCommonCallback&) = delete;
    krvCommonCallback& operator=(const krvCommonCallback&) = delete;

    int GetErrorCode() override;
    void SetErrorText(int code, const char* before, const char* after) override;
    // Code 9191 already pending is never replaced.
    void SetErrorVText(int code, const vstring& before, const vstring& after) override;
    void SetErrorCode(int code) override;
    int TempBufferLength() override;
    char* TempBuffer() override;
    int EnsureTempBuffer(int needed, int step) override;
    vstring* NextTempString() override;
    void AssertFailed(const char* sourceFile, int line) override;
    void* Allocate(unsigned size) override;
    void Free(void* block) override;
    void* Reallocate(void* block, unsigned size) override;
    // The "pKorvanIni->" keys are answered by the settings object (empty
    // while there is none); every other key answers the empty text, which
    // the library reads as "not known".
    vstring GetHostValue(const char* key) override;
    // NA when an error is pending or the text is empty. Otherwise the
    // installed expression service answers (SetExpressionTextService);
    // without one a text ending in "%" that reads as a number gives that
    // number (divided by 100), and any other text is NA with error 1343
    // ("Not available") naming the text.
    double EvaluateExpression(const vstring& text, int* refersToData) override;
    // Text is UTF-8: code page 65001.
    int CodePage() override;
    // Case and classes act on ASCII letters only.
    char* CharLower(char* textOrChar) override;
    char* CharUpper(char* textOrChar) override;
    int IsCharAlpha(int ch) override;
    int IsCharLower(int ch) override;
    int IsCharUpper(int ch) override;
    // Ignoring ASCII case first, then lower case before upper case, then
    // the shorter first; a negative length means up to the zero byte.
    int CompareText(const char* a, int lenA, const char* b, int lenB) override;
    // "." steps removed and ".." steps resolved against the step before
    // them ("/" separated; ".." at the root stays at the root, leading ".."
    // of a relative path are kept); 0 when the result needs more than 259
    // bytes.
    int CanonicalizePath(char* out, const char* path) override;
};

// The global instance.
krvCommonCallback& TheKrvCommonCallback();

// The program language's evaluation of an expression text (a formula
// compiled for the moment and evaluated at the first observation of the
// current sample); `refersToData`, when given, tells whether the formula
// reads page data. The language lives above this library and hands its
// service over at start-up; null takes it away again.
using ExpressionTextService = double (*)(const vstring& text, int* refersToData);
void SetExpressionTextService(ExpressionTextService service);

// A text ending in "%" read as a number by the general number format
// ("12.5%" gives 0.125); false for any other text.
bool ReadPercentText(const vstring& text, double& value);
