# bash completion for tintorama: its commands, each command's options, and
# the files an option or an operand takes.
_tintorama() {
    local cur prev words cword
    _init_completion || return

    local commands="modules about export view"
    local command="" word
    for word in "${words[@]:1:cword-1}"; do
        case " $commands " in *" $word "*) command=$word; break ;; esac
    done

    case $prev in
        --plugins|--output-dir)
            _filedir -d
            return ;;
        --module)
            _filedir so
            return ;;
        -o|--output)
            if [[ $command == view ]]; then _filedir png; else _filedir '@(eps|EPS)'; fi
            return ;;
        --preview)
            _filedir png
            return ;;
        -j|--jobs)
            COMPREPLY=($(compgen -W "1 2 4 8 $(nproc 2>/dev/null)" -- "$cur"))
            return ;;
        --size)
            return ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands -h --help -V --version" -- "$cur"))
        return
    fi

    local options
    case $command in
        modules) options="--plugins" ;;
        about) options="--batch --log --plugins --module" ;;
        export) options="--output --output-dir --yes --jobs --preview --quiet --verbose --progress
                         --batch --log --plugins --module" ;;
        view) options="--output --size" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    case $command in
        export) _filedir json ;;
        view) _filedir '@(eps|EPS)' ;;
    esac
} && complete -F _tintorama tintorama
