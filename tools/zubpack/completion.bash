# bash completion for zubpack: its commands, their options, archives where
# an archive goes, and entry names for extract.
#
# A command is completed in three places below: its name in
# _zubpack_commands, its options (and what an option's value is) in
# _zubpack_options and _zubpack_option_value, and its other arguments at the
# end of _zubpack. Each command's one-letter alias goes beside its name in
# the case patterns.

_zubpack_commands="new import create check preview list extract"

# The options of command $1.
_zubpack_options()
{
    case $1 in
        import) echo "-o --append --sheet" ;;
        create | c) echo "--no-check" ;;
        check | k) echo "--strict" ;;
        preview) echo "-o --interface" ;;
        extract | x) echo "-C" ;;
    esac
}

# What the value of option $2 of command $1 is (archives, files, dirs, or
# words, which are not completed); nothing when the option takes no value.
_zubpack_option_value()
{
    case $1:$2 in
        import:-o) echo files ;;
        import:--sheet) echo words ;;
        preview:-o) echo dirs ;;
        preview:--interface) echo archives ;;
        extract:-C | x:-C) echo dirs ;;
    esac
}

# Fills COMPREPLY with the paths of kind $1 that match the current word:
# archives (and folders to walk into), files, or folders; none for words.
_zubpack_complete()
{
    local IFS=$'\n'
    compopt -o filenames 2> /dev/null
    case $1 in
        archives) COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X '!*.zbk' -- "$cur") $(compgen -f -X '!*.zub' -- "$cur")) ;;
        files) COMPREPLY=($(compgen -f -- "$cur")) ;;
        dirs) COMPREPLY=($(compgen -d -- "$cur")) ;;
    esac
}

# The entry names of archive $1 as `zubpack list` prints them: the name
# column (all but the last three fields), without the header and the totals.
_zubpack_entries()
{
    zubpack list "$1" 2> /dev/null | awk 'NR > 2 { print name }
        NR > 1 { name = $0; sub(/ +[^ ]+ +[^ ]+ +[^ ]+ *$/, "", name) }'
}

_zubpack()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$_zubpack_commands --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]} kind
    kind=$(_zubpack_option_value "$command" "$prev")
    if [ -n "$kind" ]; then
        _zubpack_complete "$kind"
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_zubpack_options "$command")" -- "$cur"))
        return
    fi

    # The command's arguments so far: the words before the current one that
    # are neither options nor their values.
    local i arguments=()
    for ((i = 2; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -*) [ -n "$(_zubpack_option_value "$command" "${COMP_WORDS[i]}")" ] && i=$((i + 1)) ;;
            *) arguments+=("${COMP_WORDS[i]}") ;;
        esac
    done

    case $command in
        new)
            [ ${#arguments[@]} -gt 0 ] || _zubpack_complete dirs ;;
        import)
            [ ${#arguments[@]} -gt 0 ] || _zubpack_complete files ;;
        preview)
            [ ${#arguments[@]} -gt 0 ] || _zubpack_complete archives ;;
        create | c)
            if [ ${#arguments[@]} -eq 0 ]; then _zubpack_complete archives; else _zubpack_complete files; fi ;;
        list | t)
            [ ${#arguments[@]} -gt 0 ] || _zubpack_complete archives ;;
        check | k)
            _zubpack_complete archives ;;
        extract | x)
            if [ ${#arguments[@]} -eq 0 ]; then
                _zubpack_complete archives
            else
                local IFS=$'\n'
                COMPREPLY=($(compgen -W "$(_zubpack_entries "${arguments[0]}")" -- "$cur"))
            fi ;;
    esac
}
complete -F _zubpack zubpack
