#!/usr/bin/python3
"""Reads Firestore requests as the service does: into its own request messages, compiled from the .proto
files of Google's Firestore client library, with protobuf's reference proto3-JSON parser in its strict
mode (an unknown field, a wrong-typed value, two kinds in one value or a repeated key is refused), then
applies the service's limits on written documents.

Its one argument is the folder of the .proto files. It answers each line of standard input,
"<message name> <body in base64>", with one line of JSON: {"message": the request in proto3 JSON's
canonical form} or {"error": why the service refuses it}.
"""
import base64
import json
import os
import subprocess
import sys

from google.protobuf import descriptor_pb2, json_format, message_factory

MAX_REQUEST_BYTES = 10 * 1024 * 1024
MAX_WRITES = 500
MAX_DOCUMENT_BYTES = 1024 * 1024
MAX_FIELD_NAME_BYTES = 1500
MAX_DEPTH = 20


class Refused(Exception):
    pass


def message_classes(protos):
    if not os.path.isfile(os.path.join(protos, "google/firestore/v1/firestore.proto")):
        sys.exit(f"no Firestore .proto files in {protos}: scripts/test installs them")
    compiled = subprocess.run(
        ["protoc", "-I", protos, "--include_imports", "--descriptor_set_out=/dev/stdout",
         "google/firestore/v1/firestore.proto"], check=True, capture_output=True).stdout
    files = descriptor_pb2.FileDescriptorSet.FromString(compiled).file
    return message_factory.GetMessages(files)


def text_size(text):
    return len(text.encode("utf-8")) + 1


def name_size(name):
    # The path below the database's documents: each segment as a text, and 16.
    path = name.split("/documents/", 1)[-1]
    return 16 + sum(text_size(segment) for segment in path.split("/"))


def check_field_name(name, where):
    if not name:
        raise Refused(f"Invalid field name at {where}: a field name must not be empty.")
    if len(name) >= 4 and name.startswith("__") and name.endswith("__"):
        raise Refused(f"Invalid field name \"{name}\" at {where}: names of the form __.*__ are reserved.")
    if len(name.encode("utf-8")) > MAX_FIELD_NAME_BYTES:
        raise Refused(f"Invalid field name at {where}: longer than {MAX_FIELD_NAME_BYTES} bytes.")


def value_size(value, where, depth, in_array):
    """The value's size as the service counts it, after its checks."""
    kind = value.WhichOneof("value_type")
    if kind is None:
        raise Refused(f"Invalid value at {where}: a value must have one of its kinds set.")
    if kind in ("array_value", "map_value"):
        if depth > MAX_DEPTH:
            raise Refused(f"Invalid value at {where}: maps and arrays nest deeper than {MAX_DEPTH} levels.")
        if kind == "array_value":
            if in_array:
                raise Refused(f"Invalid value at {where}: an array cannot hold an array directly.")
            return sum(value_size(item, f"{where}[{i}]", depth + 1, True)
                       for i, item in enumerate(value.array_value.values))
        return fields_size(value.map_value.fields, where, depth + 1)
    if kind in ("null_value", "boolean_value"):
        return 1
    if kind in ("integer_value", "double_value", "timestamp_value"):
        return 8
    if kind == "geo_point_value":
        return 16
    if kind == "string_value":
        return text_size(value.string_value)
    if kind == "bytes_value":
        return len(value.bytes_value)
    return name_size(value.reference_value)


def fields_size(fields, where, depth):
    size = 0
    for name, value in fields.items():
        check_field_name(name, where)
        size += text_size(name) + value_size(value, f"{where}.{name}", depth, False)
    return size


def check(request):
    writes = getattr(request, "writes", None)
    if writes is None:
        return
    if len(writes) > MAX_WRITES:
        raise Refused(f"A commit may hold at most {MAX_WRITES} writes, not {len(writes)}.")
    for i, write in enumerate(writes):
        if write.WhichOneof("operation") != "update":
            continue
        document = write.update
        size = name_size(document.name) + fields_size(document.fields, f"writes[{i}].update.fields", 1) + 32
        if size > MAX_DOCUMENT_BYTES:
            raise Refused(f"Document \"{document.name}\" cannot be written because its size ({size:,} bytes) "
                          f"exceeds the maximum allowed size of {MAX_DOCUMENT_BYTES:,} bytes.")


def refuse_bare_word(word):
    raise ValueError(f"Unexpected token {word}.")


def answer(line, classes):
    name, _, encoded = line.partition(" ")
    body = base64.b64decode(encoded)
    if len(body) > MAX_REQUEST_BYTES:
        raise Refused(f"Request payload size exceeds the limit: {MAX_REQUEST_BYTES} bytes.")
    request = classes[name]()
    try:
        text = body.decode("utf-8")
        # Python's JSON reader takes NaN and Infinity as bare words; JSON (and the service) does not.
        json.loads(text, parse_constant=refuse_bare_word)
        json_format.Parse(text, request, ignore_unknown_fields=False)
    except (json_format.ParseError, UnicodeDecodeError, ValueError) as e:
        raise Refused(f"Invalid JSON payload received. {e}")
    check(request)
    return {"message": json_format.MessageToDict(request)}


def main():
    classes = message_classes(sys.argv[1])
    for line in sys.stdin:
        try:
            out = answer(line.rstrip("\n"), classes)
        except Refused as e:
            out = {"error": str(e)}
        print(json.dumps(out), flush=True)


if __name__ == "__main__":
    main()
