#!/usr/bin/env python3
"""Assembles the graphics card test's compute shader as shader model 5.0 DXBC and writes it,
checksum included, into a C++ header. There is no shader compiler to rely on where this is
built (and none at run time), so the tokens are put together here by hand.

    gen_dxbc.py --header OUT.h          writes the header the Windows build embeds
    gen_dxbc.py --verify FILE...        checks the checksum routine against every DXBC container
                                        found inside the given files (programs that embed
                                        Microsoft-compiled shaders); exit status 1 on a mismatch
                                        or when no container was found

The shader (HLSL for reading; chains and unrolling as the constants below say):

    cbuffer c : register(b0) { uint loops; float a; float b; }
    RWByteAddressBuffer output : register(u0);
    [numthreads(64, 1, 1)]
    void main(uint3 id : SV_DispatchThreadID) {
        float x = (float)(id.x & 4095);
        float4 c[4] = {x + float4(0, 1, 2, 3), x + float4(4, 5, 6, 7), ...};  // 16 chains
        for (uint i = 0; i < loops; ++i)
            [unroll] for (uint u = 0; u < 8; ++u) c[k] = c[k] * a + b;       // each k
        output.Store(id.x * 4, asuint(sum of the 16 chains));
    }

With a = b = 1 (root constants, unknown to any compiler), every chain ends at its start plus
loops * 8 and the sum is an integer below 2^24: exact in single precision whether or not the
hardware fuses the multiply and add, so the processor can check every value.
"""
import struct
import sys

THREADS_PER_GROUP = 64
CHAINS = 16  # four four-component registers
UNROLL = 8   # multiply-adds per chain and loop iteration
START_MASK = 4095

# ---- SM 4/5 token encoding ------------------------------------------------------------------

OP_ADD, OP_AND, OP_BREAKC, OP_ENDLOOP, OP_IADD, OP_ISHL = 0x00, 0x01, 0x03, 0x16, 0x1E, 0x29
OP_LOOP, OP_MAD, OP_MOV, OP_RET, OP_UGE, OP_UTOF = 0x30, 0x32, 0x36, 0x3E, 0x50, 0x56
OP_DCL_CONSTANT_BUFFER, OP_DCL_INPUT, OP_DCL_TEMPS = 0x59, 0x5F, 0x68
OP_DCL_THREAD_GROUP, OP_DCL_UAV_RAW, OP_STORE_RAW = 0x9B, 0x9D, 0xA6

TYPE_TEMP, TYPE_IMMEDIATE32, TYPE_CONSTANT_BUFFER = 0, 4, 8
TYPE_UAV, TYPE_THREAD_ID = 0x1E, 0x20

COMPONENTS = "xyzw"


def opcode(op, length, controls=0):
    return op | (controls << 11) | (length << 24)


def operand(kind, dims, components=2, mode=0, selector=0):
    """components: 0, 1 or 2 (four); mode 0 mask, 1 swizzle, 2 one component."""
    token = components | (kind << 12) | (dims << 20)
    if components == 2:
        token |= mode << 2
        token |= selector << 4
    return token


def mask(text):
    return sum(1 << COMPONENTS.index(c) for c in text)


def swizzle(text):
    text = (text * 4)[:4] if len(text) == 1 else text
    return sum(COMPONENTS.index(c) << (2 * i) for i, c in enumerate(text))


def dest(kind, index, components):
    return [operand(kind, 1, 2, 0, mask(components)), index]


def src(kind, index, components):
    if len(components) == 1:
        return [operand(kind, 1, 2, 2, COMPONENTS.index(components)), index]
    return [operand(kind, 1, 2, 1, swizzle(components)), index]


def temp_dest(index, components="xyzw"):
    return dest(TYPE_TEMP, index, components)


def temp(index, components="xyzw"):
    return src(TYPE_TEMP, index, components)


def thread_id_x():
    return [operand(TYPE_THREAD_ID, 0, 2, 2, 0)]


def constant(components):
    """cb0[0] with a swizzle or one component."""
    if len(components) == 1:
        return [operand(TYPE_CONSTANT_BUFFER, 2, 2, 2, COMPONENTS.index(components)), 0, 0]
    return [operand(TYPE_CONSTANT_BUFFER, 2, 2, 1, swizzle(components)), 0, 0]


def scalar(value):
    return [operand(TYPE_IMMEDIATE32, 0, 1), value & 0xFFFFFFFF]


def vector(*floats):
    return [operand(TYPE_IMMEDIATE32, 0, 2)] + [struct.unpack("<I", struct.pack("<f", f))[0] for f in floats]


def instruction(op, *operands, controls=0):
    body = [token for part in operands for token in part]
    return [opcode(op, 1 + len(body), controls)] + body


def shader_tokens():
    code = []
    code += instruction(OP_DCL_CONSTANT_BUFFER, [operand(TYPE_CONSTANT_BUFFER, 2, 2, 1, swizzle("xyzw")), 0, 1])
    code += instruction(OP_DCL_UAV_RAW, [operand(TYPE_UAV, 1, 0), 0])
    code += instruction(OP_DCL_INPUT, [operand(TYPE_THREAD_ID, 0, 2, 0, mask("x"))])
    code += instruction(OP_DCL_TEMPS, [5])
    code += instruction(OP_DCL_THREAD_GROUP, [THREADS_PER_GROUP, 1, 1])

    # r0.x: the thread's start value; r1..r4: the sixteen chains.
    code += instruction(OP_AND, temp_dest(0, "x"), thread_id_x(), scalar(START_MASK))
    code += instruction(OP_UTOF, temp_dest(0, "x"), temp(0, "x"))
    for r in range(4):
        code += instruction(OP_ADD, temp_dest(1 + r), temp(0, "xxxx"), vector(*[float(4 * r + i) for i in range(4)]))
    # r0.y: the loop counter; r0.z: the loop's end test.
    code += instruction(OP_MOV, temp_dest(0, "y"), scalar(0))
    code += instruction(OP_LOOP)
    code += instruction(OP_UGE, temp_dest(0, "z"), temp(0, "y"), constant("x"))
    code += instruction(OP_BREAKC, temp(0, "z"), controls=0x80)  # test non-zero (bit 18)
    for _ in range(UNROLL):
        for r in range(4):
            code += instruction(OP_MAD, temp_dest(1 + r), temp(1 + r), constant("yyyy"), constant("zzzz"))
    code += instruction(OP_IADD, temp_dest(0, "y"), temp(0, "y"), scalar(1))
    code += instruction(OP_ENDLOOP)

    code += instruction(OP_ADD, temp_dest(1), temp(1), temp(2))
    code += instruction(OP_ADD, temp_dest(3), temp(3), temp(4))
    code += instruction(OP_ADD, temp_dest(1), temp(1), temp(3))
    code += instruction(OP_ADD, temp_dest(1, "x"), temp(1, "x"), temp(1, "y"))
    code += instruction(OP_ADD, temp_dest(1, "y"), temp(1, "z"), temp(1, "w"))
    code += instruction(OP_ADD, temp_dest(1, "x"), temp(1, "x"), temp(1, "y"))
    code += instruction(OP_ISHL, temp_dest(0, "w"), thread_id_x(), scalar(2))
    code += instruction(OP_STORE_RAW, dest(TYPE_UAV, 0, "x"), temp(0, "w"), temp(1, "x"))
    code += instruction(OP_RET)

    version = (5 << 16) | (5 << 4) | 0  # compute shader 5.0
    return [version, 2 + len(code)] + code


# ---- the container --------------------------------------------------------------------------


def chunk(tag, payload):
    return tag + struct.pack("<I", len(payload)) + payload


def container(chunks):
    header_size = 32 + 4 * len(chunks)
    offsets, body = [], b""
    for c in chunks:
        offsets.append(header_size + len(body))
        body += c
    total = header_size + len(body)
    tail = struct.pack("<II", 1, total) + struct.pack("<I", len(chunks)) + struct.pack("<%dI" % len(chunks), *offsets)
    blob = bytearray(b"DXBC" + bytes(16) + tail + body)
    blob[4:20] = checksum(bytes(blob))
    return bytes(blob)


def shader_blob():
    empty_signature = struct.pack("<II", 0, 8)  # no elements; the list would start at 8
    code = struct.pack("<%dI" % len(shader_tokens()), *shader_tokens())
    return container([chunk(b"ISGN", empty_signature), chunk(b"OSGN", empty_signature), chunk(b"SHEX", code)])


# ---- the checksum ---------------------------------------------------------------------------
# MD5's compression function over the container from byte 20 (after the magic and the checksum
# itself), with its own last block: the bit count comes first instead of last, and the block
# ends with (bit count / 4) | 1. The digest is the four state words as they stand.

MD5_SHIFTS = [7, 12, 17, 22] * 4 + [5, 9, 14, 20] * 4 + [4, 11, 16, 23] * 4 + [6, 10, 15, 21] * 4
MD5_CONSTANTS = [int(abs(__import__("math").sin(i + 1)) * 2**32) & 0xFFFFFFFF for i in range(64)]


def md5_block(state, block):
    words = struct.unpack("<16I", block)
    a, b, c, d = state
    for i in range(64):
        if i < 16:
            f, g = (b & c) | (~b & d), i
        elif i < 32:
            f, g = (d & b) | (~d & c), (5 * i + 1) % 16
        elif i < 48:
            f, g = b ^ c ^ d, (3 * i + 5) % 16
        else:
            f, g = c ^ (b | ~d), (7 * i) % 16
        f = (f + a + MD5_CONSTANTS[i] + words[g]) & 0xFFFFFFFF
        a, d, c = d, c, b
        b = (b + ((f << MD5_SHIFTS[i]) | (f >> (32 - MD5_SHIFTS[i])))) & 0xFFFFFFFF
    return [(x + y) & 0xFFFFFFFF for x, y in zip(state, (a, b, c, d))]


def checksum(blob):
    data = blob[20:]
    state = [0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476]
    whole = len(data) - len(data) % 64
    for i in range(0, whole, 64):
        state = md5_block(state, data[i : i + 64])
    rest = data[whole:]
    bits = (8 * len(data)) & 0xFFFFFFFF
    closing = struct.pack("<I", (bits >> 2) | 1)
    if len(rest) >= 56:
        state = md5_block(state, rest + b"\x80" + bytes(63 - len(rest)))
        last = struct.pack("<I", bits) + bytes(56) + closing
    else:
        last = struct.pack("<I", bits) + rest + b"\x80" + bytes(55 - len(rest)) + closing
    state = md5_block(state, last)
    return struct.pack("<4I", *state)


# ---- output ---------------------------------------------------------------------------------


def write_header(path):
    blob = shader_blob()
    lines = []
    for i in range(0, len(blob), 16):
        lines.append("    " + " ".join("0x%02x," % b for b in blob[i : i + 16]))
    text = (
        "// Generated by tools/gen-dxbc/gen_dxbc.py at build time; do not edit.\n"
        "#pragma once\n\n"
        "#include <cstdint>\n\n"
        "inline constexpr uint32_t gpuShaderThreadsPerGroup = %d;\n"
        "inline constexpr uint32_t gpuShaderChains = %d;\n"
        "inline constexpr uint32_t gpuShaderUnroll = %d;\n"
        "inline constexpr uint32_t gpuShaderStartMask = %d;\n\n"
        "inline constexpr unsigned char gpuShaderBytecode[%d] = {\n%s\n};\n"
        % (THREADS_PER_GROUP, CHAINS, UNROLL, START_MASK, len(blob), "\n".join(lines))
    )
    with open(path, "w") as out:
        out.write(text)


def verify(paths):
    found = mismatched = 0
    for path in paths:
        data = open(path, "rb").read()
        at = data.find(b"DXBC")
        while at >= 0:
            if at + 32 <= len(data):
                size = struct.unpack_from("<I", data, at + 24)[0]
                if 32 < size <= len(data) - at and struct.unpack_from("<I", data, at + 20)[0] == 1:
                    blob = data[at : at + size]
                    found += 1
                    ok = checksum(blob) == blob[4:20]
                    mismatched += not ok
                    print("%s %s+%d (%d bytes, %d mod 64 after the header)" % ("ok  " if ok else "FAIL", path, at, size, (size - 20) % 64))
            at = data.find(b"DXBC", at + 4)
    if found == 0:
        print("no DXBC container found in " + " ".join(paths))
        return 1
    # The generator's own blob must carry what the routine computes, and a changed byte must
    # change it.
    ours = shader_blob()
    if checksum(ours) != ours[4:20] or checksum(ours[:-1] + bytes([ours[-1] ^ 1])) == ours[4:20]:
        print("FAIL the generated shader's checksum")
        mismatched += 1
    print("%d containers, %d mismatched" % (found, mismatched))
    return 1 if mismatched else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--header":
        write_header(argv[2])
        return 0
    if len(argv) >= 3 and argv[1] == "--verify":
        return verify(argv[2:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
