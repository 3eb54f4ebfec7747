#!/usr/bin/env bash
# Installs the program folder into a chosen folder, writes the desktop entry
# and writes Uninstall.txt, the list the installed ferrowind-uninstall removes.
#
#   scripts/install.sh [--from PROGRAM_FOLDER] TARGET_FOLDER
#
# PROGRAM_FOLDER defaults to build/app beside this script's folder. TARGET_FOLDER
# must not exist or be empty. The desktop entry goes to
# ${XDG_DATA_HOME:-$HOME/.local/share}/applications/QuillbeckFerrowind.desktop.
set -euo pipefail

fail() { echo "install: $*" >&2; exit 1; }

script_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
source_dir="$script_dir/../build/app"
target=""
while [ $# -gt 0 ]; do
  case "$1" in
    --from) [ $# -ge 2 ] || fail "--from needs a folder"; source_dir=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; [ $# -eq 1 ] || fail "one target folder expected"; target=$1; shift ;;
    -*) fail "unknown option: $1" ;;
    *) [ -z "$target" ] || fail "one target folder expected"; target=$1; shift ;;
  esac
done
[ -n "$target" ] || fail "usage: install.sh [--from PROGRAM_FOLDER] TARGET_FOLDER"

[ -d "$source_dir" ] || fail "program folder not found: $source_dir"
source_dir=$(cd -- "$source_dir" && pwd -P)
[ -f "$source_dir/ferrowind-uninstall" ] || fail "no ferrowind-uninstall in $source_dir (build it first)"

# The list holds full paths, one a line; the uninstaller reads a line holding
# "<DIR>" or "<SDIR>" as a folder entry.
target=$(realpath -m -s -- "$target")
unlistable() {
  case "$1" in
    *$'\n'*|*$'\r'*|*'<DIR>'*|*'<SDIR>'*) return 0 ;;
  esac
  return 1
}
unlistable "$target" && fail "the target path cannot be written into the uninstall list: $target"
[ "$target" != "/" ] || fail "refusing to install into /"
case "$target/" in
  "$source_dir"/*) fail "the target lies inside the program folder" ;;
esac
if [ -e "$target" ] || [ -L "$target" ]; then
  [ -d "$target" ] && [ ! -L "$target" ] || fail "not a folder: $target"
  [ -z "$(ls -A -- "$target")" ] || fail "the target folder is not empty: $target (uninstall first)"
fi

data_home=${XDG_DATA_HOME:-}
case "$data_home" in
  /*) ;;
  *) [ -n "${HOME:-}" ] || fail "HOME is not set"; data_home="$HOME/.local/share" ;;
esac
entry_dir="$data_home/applications"
entry_path="$entry_dir/QuillbeckFerrowind.desktop"

# The target folder is the installation's own; of its parents only those this
# install creates are listed (deepest first), so that the uninstaller never
# removes a folder that was there before.
created=()
probe=$target
while [ ! -e "$probe" ] && [ ! -L "$probe" ]; do
  created+=("$probe")
  probe=$(dirname -- "$probe")
done
mkdir -p -- "$target"

# The developer's own settings and a stale list are not part of the program.
while IFS= read -r -d '' item; do
  relative=${item#"$source_dir"/}
  unlistable "$relative" && fail "a file name cannot be written into the uninstall list: $relative"
done < <(find "$source_dir" -mindepth 1 -print0)
(cd -- "$source_dir" && find . -mindepth 1 -maxdepth 1 ! -name Se001.ini ! -name Uninstall.txt -print0 |
  xargs -0 -r cp -R -P --preserve=mode,timestamps -t "$target")

list="$target/Uninstall.txt"
{
  printf '%s\n' "Quillbeck Ferrowind Uninstall"
  printf '%s\n' "$list"
  find "$target" -mindepth 1 ! -type d -print |
    LIST="$list" awk '$0 != ENVIRON["LIST"] && $0 != ENVIRON["LIST"] ".tmp"' | LC_ALL=C sort
  # -depth lists a folder after everything inside it, the target itself last.
  find "$target" -depth -type d -print | sed 's/^/<DIR>/'
  for folder in "${created[@]}"; do
    [ "$folder" = "$target" ] || printf '<DIR>%s\n' "$folder"
  done
} > "$list.tmp"
mv -f -- "$list.tmp" "$list"

# Desktop entry values: Exec quotes the program path (\ " ` $ escaped, % doubled),
# then every value escapes its backslashes.
exec_path=$(printf '%s' "$target/ferrowind" | sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g')
exec_value=$(printf '"%s"' "$exec_path" | sed -e 's/\\/\\\\/g')
path_value=$(printf '%s' "$target" | sed -e 's/\\/\\\\/g')
mkdir -p -- "$entry_dir"
cat > "$entry_path.tmp" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Quillbeck Ferrowind
Comment=Batch video converter
Exec=$exec_value
Path=$path_value
Terminal=false
Categories=AudioVideo;Video;
DESKTOP
mv -f -- "$entry_path.tmp" "$entry_path"

echo "Installed into $target"
echo "Desktop entry: $entry_path"
echo "To remove: $target/ferrowind-uninstall"
