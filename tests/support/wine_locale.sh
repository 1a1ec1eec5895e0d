# Wine turns Windows file names into Unix ones in the character set of the
# locale in effect: in the POSIX locale (a login with no LANG and no LC_*:
# a fresh machine, ssh without AcceptEnv, containers, cron, CI runners) that
# is ASCII, and no file or folder with a name such as "Zoë" can be made or
# found. Sourced by what starts Wine.

# wine_utf8_locale: where the locale in effect (LC_ALL, then LC_CTYPE, then
# LANG) is not a UTF-8 one, or names one the machine lacks, C.UTF-8, which
# every Debian has without the locales package.
wine_utf8_locale() {
    [ "$(locale charmap 2>/dev/null)" = UTF-8 ] && return 0
    export LC_ALL=C.UTF-8
}
