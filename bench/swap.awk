# The GIVN/SURN name swap written in awk, as a yardstick for quintolane-cli: the same per-line
# tests and rewrites, over bytes (run it with LC_ALL=C), with every output line ended by CR LF.
#
#   LC_ALL=C awk -f bench/swap.awk IN.ged > OUT.ged
#
# Differences from quintolane-cli, none of which the generated benchmark files contain:
#   - lines are cut at LF only (a CR before the LF is dropped); a lone CR does not end a line;
#   - a NUL byte does not end the text, and 16-bit (UTF-16) files are not recognised;
#   - the time stamp, the report and the checkpoints are left out: this only rewrites lines.
BEGIN {
    RS = "\n"
    ORS = "\r\n"
    # Trimming removes the characters whose codes are 32 or lower.
    trimmable = "[\001-\040]"
    leftTrim = "^" trimmable "+"
    rightTrim = trimmable "+$"
    # A NAME line laid out so that its tag is not the second blank-separated field: a level of
    # digits and a second word holding NAME, with blanks or control characters between them.
    misplacedName = "^" trimmable "*[0-9]+" trimmable "+[^\001-\040]*NAME"
    given = ""
    surname = ""
}

# The level and the tag of the line as loaded: the text before the first blank, and the second
# field of the line cut at every single blank.
function levelAndTag(line,    at, rest, end) {
    at = index(line, " ")
    if (at == 0) {
        level = ""
        tag = ""
        return
    }
    level = substr(line, 1, at - 1)
    rest = substr(line, at + 1)
    end = index(rest, " ")
    tag = end ? substr(rest, 1, end - 1) : rest
}

function forget() {
    given = ""
    surname = ""
}

# A line whose tag holds NAME: remember its names when all the tests hold, otherwise forget those
# of the person before, so that the GIVN and SURN lines after it are left alone.
function takeNameLine(line,    slash, first, rest, second, at) {
    if (index(line, "NAME /") || index(line, "//") || length(line) <= 9 || !index(line, "/")) {
        forget()
        return
    }
    slash = index(line, "/")
    if (slash == length(line)) {
        forget()  # the only slash ends the line: there is no surname piece
        return
    }
    first = substr(line, 1, slash - 1)
    rest = substr(line, slash + 1)
    second = index(rest, "/")
    surname = second ? substr(rest, 1, second - 1) : rest
    at = index(first, " ")
    given = (at && at < length(first)) ? substr(first, at + 1) : ""
    gsub(/NAME/, "", given)
    sub(leftTrim, "", given)
}

# A surname of exactly NAME: the line is rebuilt from itself by three edits.
function rebuildForNameSurname(line,    at, from, replacement) {
    at = index(line, "GIVN")
    line = substr(line, 1, at - 1) substr(line, at + 4)
    from = length(level) + 3
    if (from <= length(line)) {
        line = substr(line, 1, from - 1) substr(line, from + length(given))
    }
    if (level != "") {
        at = index(line, level)
        if (at) {
            replacement = level " GIVN NAME"
            line = substr(line, 1, at - 1) replacement substr(line, at + length(level))
        }
    }
    return line
}

{
    line = $0
    sub(/\r$/, "", line)
    levelAndTag(line)

    if (index(tag, "NAME")) {
        takeNameLine(line)
    } else if ((level == "" || tag == "" || level !~ /^[0-9]+$/) && line ~ misplacedName) {
        forget()
    }

    if (surname != "" && index(tag, "GIVN") && index(line, "GIVN")) {
        sub(rightTrim, "", given)
        line = (surname == "NAME") ? rebuildForNameSurname(line) : level " GIVN " surname
    }
    if (given != "" && index(tag, "SURN") && index(line, "SURN")) {
        line = level " SURN " given
    }
    print line
}
