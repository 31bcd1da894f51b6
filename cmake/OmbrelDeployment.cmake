# Deployment settings: keys, codes and addresses that belong to an installation,
# never to the source text. The build writes them into deployment.ini in the
# application folder; these cache values are development defaults that a
# release build overrides (-DOMBREL_...=...).

set(OMBREL_PASSWORD_STORE_KEY "0x3A7C91E5D2084F6B" CACHE STRING
    "64-bit key of the light cipher that protects the stored cloud password")
set(OMBREL_PALETTE_CACHE_KEY "0x5E21B7C40F9D63A8" CACHE STRING
    "64-bit key of the light cipher of the cloud palette cache files")
set(OMBREL_PROFILE_PASSWORD_KEY "0x6C19E3A74B02D58F" CACHE STRING
    "64-bit key of the light cipher of the user profiles' login passwords in the local database")
set(OMBREL_CLOUD_SERVER "" CACHE STRING
    "Default address of the cloud colour-library service (https); empty: no cloud service, nothing is requested")
set(OMBREL_CLOUD_APPLICATION_ID "ombrel-manager-dev" CACHE STRING
    "Application id sent to the cloud colour-library service")
set(OMBREL_CLOUD_SERVICE_USER "ombrelsvc0001" CACHE STRING
    "Service account user id for the cloud list requests when the user has set no account")
set(OMBREL_CLOUD_SERVICE_PASSWORD "devpass1" CACHE STRING
    "Service account password for the cloud list requests when the user has set no account")
set(OMBREL_CLOUD_PUBLIC_ADDRESS "https://www.kolvane.example" CACHE STRING
    "Public web address of the cloud service, used to look up the system proxy")
set(OMBREL_UPDATE_SERVER "" CACHE STRING
    "The maker's download server for application and firmware updates (https); empty: no update check")
set(OMBREL_SERVICE_KEY_BLOCK "4f6d6272656c53696d4b657931323334" CACHE STRING
    "16 bytes (hex) of service-key material; the first 12 key the instrument's service channel")
set(OMBREL_SERVICE_ACCESS_CODE "QMSV" CACHE STRING
    "Four capital letters the service gives out to confirm an internal firmware restore")
set(OMBREL_APPLICATION_DOMAIN "morvex.example" CACHE STRING
    "The maker's web domain, the application's organisation domain")

configure_file(${CMAKE_SOURCE_DIR}/resources/deployment.ini.in
               ${OMBREL_APP_DIR}/deployment.ini @ONLY)
