#!/usr/bin/env -S zsh -f
# Prints, for each command line on standard input (up to the cursor), in one line what zsh's
# completion offers there. zsh completes only in its line editor, so an interactive zsh runs on a
# pseudo-terminal with the completion's folder in fpath; there Tab runs a widget that prints each
# match the completion adds, a line each, then a closing line.
#
#   zsh_complete.zsh COMPLETION_FILE
zmodload zsh/zpty
zpty shell zsh -f -i
# The marks are written split, so that the shell's echo of these lines does not hold them.
zpty -w shell "fpath=(${1:A:h} \$fpath); autoload -Uz compinit; compinit -u -D"
# A compadd that only fills or filters an array (-O, -A, -D) adds no match.
zpty -w shell 'compadd() { local -a hits; if (( ! ${${@[1,(i)--]}[(I)-[OAD]*]} )); then builtin compadd -O hits "$@"; (( $#hits )) && print -rl -- "<""hit>"$^hits; fi; builtin compadd "$@"; }'
zpty -w shell 'listed() { print; _main_complete; print -r -- "<""end>"; }; zle -C listed complete-word listed; bindkey "^I" listed'
zpty -w shell "PS1='<''ready>'"
while IFS= read -r line; do
    # The line editor drops what was typed before it started: wait for the prompt.
    zpty -r shell out '*<ready>*' || exit 1
    zpty -n -w shell "$line"$'\t'
    zpty -r shell out '*<end>*' || exit 1
    # The line is cleared and the next prompt asked for.
    zpty -n -w shell $'\C-u\n'
    offered=()
    for out in ${(f)out//$'\r'}; do
        [[ $out == '<hit>'* ]] && offered+=(${out#<hit>})
    done
    print -r -- ${(u)offered}
done
