// The GB18030 converter the WebAssembly module imports (module "zentorra"), lent by the host's
// TextDecoder: the module checks the bytes are whole characters, this says whether they are text.
// The decoder is made at the first GB18030 table only.
export function gb18030Import(memory) {
  let decoder = null;
  const encoder = new TextEncoder();
  return {
    gb18030_to_utf8(bytes, length, out, room) {
      let text;
      try {
        decoder ??= new TextDecoder('gb18030', { fatal: true });
        text = decoder.decode(new Uint8Array(memory().buffer, bytes, length));
      } catch {
        return -1;
      }
      const written = encoder.encodeInto(text, new Uint8Array(memory().buffer, out, room));
      return written.read === text.length ? written.written : -1;
    },
  };
}
