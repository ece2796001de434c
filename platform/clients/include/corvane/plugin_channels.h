// Names of the channels between the clients and the host's plug-ins, shared by both sides.
#pragma once

namespace corvane::channel_names {

inline constexpr const char* kCloudCore = "corvane/cloud_core";
inline constexpr const char* kDocumentStore = "corvane/document_store";
inline constexpr const char* kAuth = "corvane/auth";
inline constexpr const char* kAuthState = "corvane/auth/state";       // events: a user map or null
inline constexpr const char* kAuthIdToken = "corvane/auth/id_token";  // events: a user map or null
inline constexpr const char* kSecureStorage = "corvane/secure_storage";
inline constexpr const char* kUrlLauncher = "corvane/url_launcher";

}  // namespace corvane::channel_names
