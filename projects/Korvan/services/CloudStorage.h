#pragma once

// Cloud storage locations as the file commands see them. A cloud location
// is written "location:path": a location name of two or more characters
// (a letter, then letters, digits, "_", "-" or "."), a colon and the path
// of the file within the location ("gdrive:/reports/q3.csv",
// "s3://bucket/data.kwf"). One-letter prefixes are not locations (they
// would be drive letters elsewhere; paths here are POSIX), nor are the web
// schemes http, https, ftp and file, nor "database::object" names.
//
// Providers serve locations; none is built in. A location that no
// registered provider serves reads and writes nothing: the operations
// report that through the error record. Local stand-ins live under the
// temporary folder: the cache file of a location keeps its path and
// extension below "korvan-cloud/cache", working copies are unique files
// below "korvan-cloud/work".

#include "vstring.h"

constexpr int kErrCloudDownload = 2525;
constexpr int kErrCloudUpload = 2526;
constexpr int kErrCloudDisabled = 2546;

class ICloudStorageProvider {
public:
    virtual ~ICloudStorageProvider() = default;
    // Whether the provider serves the location named `location`.
    virtual bool ServesLocation(const vstring& location) const = 0;
    // Copies the file `path` of the location into `localFile`; false when
    // the transfer fails.
    virtual bool Download(const vstring& location, const vstring& path, const vstring& localFile) = 0;
    // Copies `localFile` to the file `path` of the location; negative when
    // the transfer fails.
    virtual int Upload(const vstring& location, const vstring& path, const vstring& localFile) = 0;
};

// Providers outlive their registration.
void RegisterCloudProvider(ICloudStorageProvider* provider);
void UnregisterCloudProvider(ICloudStorageProvider* provider);
// The administrator's switch (on by default).
void SetCloudSupportEnabled(bool enabled);

// Splits a name (trimmed, quotes stripped) into its location and path;
// false when it is no cloud location.
bool SplitCloudLocation(const vstring& name, vstring& location, vstring& path);
// Whether the name is a cloud location. While cloud support is switched
// off, with `report` and no error pending, error 2546 is set for one.
bool IsCloudPath(const vstring& name, bool report);
// Whether a registered provider serves the cloud location of `name`. With
// `report` and no error pending, a location that none serves sets an
// error saying so.
bool CloudLocationServed(const vstring& name, bool report);
// True when cloud support is switched on and a provider is registered.
bool CloudSupportAvailable();
// The local file that stands for a cloud location (its folder made when
// missing, the extension kept); any other name unchanged.
vstring ResolveRemotePath(const vstring& name);
// A new working copy of a cloud file, downloaded when `download` is set:
// its local path, or an empty text when no provider serves the location
// (which sets an error when none is pending) or the transfer fails.
vstring FetchCloudWorkingCopy(const vstring& name, bool download);
// Uploads the cache file of a cloud location; negative when it fails
// (no provider serving the location sets an error when none is pending).
int UploadCloudFile(const vstring& name);
