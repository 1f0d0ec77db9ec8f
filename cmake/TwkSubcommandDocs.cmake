# What the table of twk's subcommands tells the man page and the shell completions: each
# subcommand's usage read as options and positional arguments, and the kind of each argument.
include_guard(GLOBAL)

# Placeholders of the usage texts that name files or folders; every other placeholder is free
# text (a name, a key), for which a shell offers nothing.
set(TWK_FILE_PLACEHOLDERS IN OUT FILE IMAGE)
set(TWK_FOLDER_PLACEHOLDERS DIR)

# twk_subcommand_entry(NAME <out_usage> <out_summary>)
function(twk_subcommand_entry name out_usage out_summary)
    get_property(entry GLOBAL PROPERTY TWK_SUBCOMMAND_${name})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 1 usage)
    list(GET fields 2 summary)
    set(${out_usage} "${usage}" PARENT_SCOPE)
    set(${out_summary} "${summary}" PARENT_SCOPE)
endfunction()

# twk_usage_arguments(<usage> <out_options> <out_kinds> <out_labels>)
# The options (--yes) of a usage text, and for each positional argument its kind: dir, file,
# none, or the literal words it takes ("get|set"); "..." after the last kind repeats it. The
# labels are the placeholders as the usage writes them.
function(twk_usage_arguments usage out_options out_kinds out_labels)
    string(REPLACE " " ";" tokens "${usage}")
    list(POP_FRONT tokens)
    set(options "")
    set(kinds "")
    set(labels "")
    foreach(token IN LISTS tokens)
        string(REGEX REPLACE "[][]" "" word "${token}")
        if(word MATCHES "^-")
            # A list keeps "[--trust FINGERPRINT]" as one item: the option and its value.
            string(REGEX REPLACE ";.*" "" option "${word}")
            list(APPEND options ${option})
            continue()
        endif()
        string(REGEX MATCH "\\.\\.\\.$" repeat "${word}")
        string(REGEX REPLACE "\\.\\.\\.$" "" base "${word}")
        if(base IN_LIST TWK_FOLDER_PLACEHOLDERS)
            set(kind dir)
        elseif(base IN_LIST TWK_FILE_PLACEHOLDERS)
            set(kind file)
        elseif(base MATCHES "^[A-Z_]+$")
            set(kind none)
        else()
            set(kind "${base}")
        endif()
        list(APPEND kinds "${kind}${repeat}")
        list(APPEND labels "${base}")
    endforeach()
    set(${out_options} "${options}" PARENT_SCOPE)
    set(${out_kinds} "${kinds}" PARENT_SCOPE)
    set(${out_labels} "${labels}" PARENT_SCOPE)
endfunction()
