# bash completion for tintorama: its commands, each command's options, and
# the files an option or an operand takes.
_tintorama() {
    local cur prev words cword
    _init_completion || return

    local commands="modules about export import view"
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
            case $command in
                view) _filedir '@(png|pdf|svg)' ;;
                import) _filedir json ;;
                *) _filedir '@(eps|EPS|pdf|svg|png)' ;;
            esac
            return ;;
        --preview)
            _filedir png
            return ;;
        -j|--jobs)
            COMPREPLY=($(compgen -W "1 2 4 8 $(nproc 2>/dev/null)" -- "$cur"))
            return ;;
        --size|--resolution|--name|--line-width)
            return ;;
        --format)
            case $command in
                view) COMPREPLY=($(compgen -W "png pdf svg" -- "$cur")) ;;
                *) COMPREPLY=($(compgen -W "eps pdf svg png" -- "$cur")) ;;
            esac
            return ;;
        --strokes)
            COMPREPLY=($(compgen -W "centre outline none" -- "$cur"))
            return ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands -h --help -V --version" -- "$cur"))
        return
    fi

    # Every command's options, as its help lists them.
    local options
    case $command in
        modules) options="--plugins --quiet --verbose" ;;
        about) options="--batch --log --plugins --module --quiet --verbose" ;;
        export) options="--output --output-dir --yes --jobs --preview --strokes --resolution --format --line-width
                         --fill --quiet --verbose --progress --batch --log --plugins --module" ;;
        view) options="--output --format --line-width --fill --size --quiet --verbose" ;;
        import) options="--output --strokes --resolution --name --quiet --verbose" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    case $command in
        export) _filedir '@(json|svg)' ;;
        import) _filedir '@(svg|eps|EPS)' ;;
        view) _filedir '@(eps|EPS)' ;;
    esac
} && complete -F _tintorama tintorama
