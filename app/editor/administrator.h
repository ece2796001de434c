// Who the administrator is: the user whose address the deployment settings name as "adminEmail". The
// editor shows the import and the calendar export to that user only, and the import checks it again.
#pragma once

#include <corvane/auth_client.h>
#include <corvane/deployment_settings.h>

#include <optional>

// The store keeps addresses in lower case, so the configured one is compared without regard to case.
bool isAdministrator(const std::optional<corvane::User>& user, const corvane::DeploymentSettings& settings);
