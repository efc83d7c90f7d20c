# What the scripts that time the window beside the tool share (bench/review.sh, bench/gui/compare.sh),
# sourced by them: their options and the search for their programs in the usual build folders.
# The caller sets root, cli, gui, runs and input to their defaults and defines usage() first.

# read_options NAME ARGUMENT...: sets cli, gui, runs and input from --cli, --gui, --runs and --input;
# -h, --help and any other argument (after a message naming the script NAME) go to usage.
read_options() {
    local name=$1
    shift
    while [[ $# -gt 0 ]]; do
        case $1 in
            --cli) cli=$2; shift 2 ;;
            --gui) gui=$2; shift 2 ;;
            --runs) runs=$2; shift 2 ;;
            --input) input=$2; shift 2 ;;
            -h|--help) usage ;;
            *) echo "$name: unknown argument '$1'" >&2; usage ;;
        esac
    done
}

find_program() {  # RELATIVE-PATH -> the first build folder's program of that name
    local candidate
    for candidate in "$root"/build/bench/"$1" "$root"/build-bench/"$1" "$root"/build/dev/"$1" "$root"/build/*/"$1"; do
        if [[ -x $candidate ]]; then
            echo "$candidate"
            return
        fi
    done
}
