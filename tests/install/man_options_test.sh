#!/usr/bin/env bash
# Every option that zentorra-batch --help names is documented in its man page.
# Usage: man_options_test.sh ZENTORRA_BATCH MAN_PAGE
set -uo pipefail
batch=$1
page=$2
help=$("$batch" --help) || { echo "zentorra-batch --help failed"; exit 1; }
# An option is a dash or two and a letter, where no word, dash or path goes before it.
options=$(grep -oP '(?<![\w\-/.])--?[a-z][a-z0-9-]*' <<<"$help" | sort -u)
[ -n "$options" ] || { echo "no option found in --help"; exit 1; }
# troff writes a dash as \-.
manual=$(sed 's/\\-/-/g' "$page") || { echo "cannot read $page"; exit 1; }
status=0
for option in $options; do
    grep -qP "(?<![\w\-])\Q$option\E(?![\w\-])" <<<"$manual" || { echo "not in the man page: $option"; status=1; }
done
exit $status
