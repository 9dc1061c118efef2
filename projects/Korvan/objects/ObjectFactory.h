#pragma once

// The record type codes of the base data objects' stored bodies and the
// factory's question about them. The factory itself is
// workIOFile::ReadObject (WorkfileRecordBuffer.h, ObjectFactory.cpp); the
// matrix and series codes are in StoredValueBlocks.h.

// Codes in use run from 0 to this.
constexpr int kLastRecordTypeCode = 161;

constexpr int kMaskSampleRecordType = 5;   // a sample with its observation mask
constexpr int kGroupRecordType = 30;       // a group with 16-bit counts
constexpr int kScalarRecordType = 32;
constexpr int kSampleRecordType = 65;      // a sample without mask
constexpr int kStringObjRecordType = 114;
constexpr int kWideGroupRecordType = 161;  // a group with 32-bit counts

class diskBuffer;
class object;

// True when the factory builds an object for the code; any other code
// (0 aside, which is no object) is refused with error 456.
bool IsReadableRecordType(int code);

// A reader of one record type: the class's from-file constructor behind a
// plain function (the caller owns the object; null with the error set).
using RecordReader = object* (*)(diskBuffer& buffer, int flags);
// Classes of the areas built on this one (the equation of estimation/)
// hand the factory their readers here, so that the factory never depends
// on them. A code outside 1 to 161, or one the factory already reads,
// is refused (false); registering the same reader again is harmless.
bool RegisterRecordReader(int code, RecordReader reader);
