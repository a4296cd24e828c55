#!/bin/sh
# A light front for Qt's moc, used as AUTOMOC's moc (cmake/Talvex.cmake talvex_lean_moc).
#
# moc reads every header a header includes, Qt's and the standard library's too, once
# per header; that made up most of its time. This front passes on only the project's
# own include folders, and in their place one prepared header of the macros Qt's
# headers define (made once per build folder by `lean-moc.py --prepare`), so the
# project's headers parse as before.
#
# What moc still learns from Qt's headers is which of Qt's classes and namespaces have
# a meta object: a signal argument `QTreeWidget*` is registered, and a property of an
# enumeration `Qt::Alignment` names Qt's meta object, only if moc read that class's
# header for this header. Whether it did cannot be told without reading them, so when
# the output names any of Qt's classes with a meta object (qt-meta-names.txt, listed by
# `--prepare`), or moc failed, the header is run through Qt's moc with every folder, as
# AUTOMOC would. scripts/compare-moc.py checks that the outputs match Qt's moc.
#
# A shell script, not Python: it runs once per header, and the interpreter's start
# alone cost as much as moc's lean run.
#
# usage: lean-moc.sh --moc MOC --prepared DIR --own DIR... MOC_ARGUMENTS...
moc= prepared= own=
while :; do
  case $1 in
    --moc) moc=$2 ;;
    --prepared) prepared=$2 ;;
    --own) own="$own$2
" ;;
    *) break ;;
  esac
  shift 2
done
macros=$prepared/qt-macros.h

# own_folder FOLDER: whether FOLDER is one of the own folders or lies inside one.
own_folder() {
  case $1 in
    /*) folder=$1 ;;
    *) folder=$PWD/$1 ;;
  esac
  rest=$own
  while [ -n "$rest" ]; do
    o=${rest%%
*}
    rest=${rest#*
}
    case $folder in
      "$o" | "$o"/*) return 0 ;;
    esac
  done
  return 1
}

# lean_run MOC_ARGUMENTS...: moc without the foreign include folders, the prepared
# macros read after the last --include (the compiler's predefined macros) or first.
# moc's messages are kept in $messages: they count only if Qt's moc does not run.
lean_run() {
  includes=0
  for a do
    [ "$a" = --include ] && includes=$((includes + 1))
  done
  [ $includes -eq 0 ] && set -- --include "$macros" "$@"
  seen=0 after=0
  for a do
    shift
    if [ $after = 1 ]; then
      set -- "$@" "$a" --include "$macros"
      after=0
      continue
    fi
    case $a in
      --include)
        seen=$((seen + 1))
        [ $seen -eq $includes ] && after=1 ;;
      -I*)
        own_folder "${a#-I}" || continue ;;
    esac
    set -- "$@" "$a"
  done
  # With -o, moc writes nothing to its standard output.
  messages=$("$moc" "$@" 2>&1 >/dev/null)
}

# no_meta_class FILE: whether the strings of FILE's meta objects name none of Qt's
# classes with a meta object (no identifier in them); an unreadable file names one.
no_meta_class() {
  LC_ALL=C awk '
    FILENAME == ARGV[1] { meta[$0]; next }
    /^QT_MOC_LITERAL\(/ {
      at = index($0, "// \"")
      if (!at) next
      rest = substr($0, at + 4)
      while (match(rest, /[A-Za-z_][A-Za-z0-9_]*/)) {
        if (substr(rest, RSTART, RLENGTH) in meta) { found = 1; exit }
        rest = substr(rest, RSTART + RLENGTH)
      }
    }
    END { exit found ? 0 : 10 }' "$prepared/qt-meta-names.txt" "$1"
  [ $? -eq 10 ]
}

output=
previous=
for a do
  if [ "$previous" = -o ] && [ -z "$output" ]; then
    output=$a
  fi
  previous=$a
done
if [ -n "$output" ] && [ -f "$macros" ] && lean_run "$@" && no_meta_class "$output"; then
  [ -n "$messages" ] && printf '%s\n' "$messages" >&2
  exit 0
fi
exec "$moc" "$@"
