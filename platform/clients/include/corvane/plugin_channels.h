// Names of the channels between the clients and the host's plug-ins, shared by both sides.
#pragma once

namespace corvane::channel_names {

inline constexpr const char* kCloudCore = "corvane/cloud_core";
inline constexpr const char* kDocumentStore = "corvane/document_store";
inline constexpr const char* kAuth = "corvane/auth";
// Events: a user map or null; an error when the session ends without a sign-out call, saying why.
inline constexpr const char* kAuthState = "corvane/auth/state";
inline constexpr const char* kAuthIdToken = "corvane/auth/id_token";  // the same events
inline constexpr const char* kSecureStorage = "corvane/secure_storage";
inline constexpr const char* kUrlLauncher = "corvane/url_launcher";

}  // namespace corvane::channel_names
