# The product's name, version and legal texts, as the program's version resource shows them.
set(VORBEL_PRODUCT_NAME "vorbel")
set(VORBEL_VERSION_MAJOR 1)
set(VORBEL_VERSION_MINOR 0)
set(VORBEL_VERSION_PATCH 7)
set(VORBEL_BUILD_NUMBER 19)
set(VORBEL_COMPANY_NAME "Vorbel")
set(VORBEL_LEGAL_COPYRIGHT "Copyright (C) 2025 Vorbel. All rights reserved.")
