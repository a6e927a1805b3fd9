package tovrin.view;

import java.util.List;

/** JSON text for the server's answers and the --html page. */
final class Json {
  private Json() {}

  /**
   * A JSON string. Every '<' is written as \u003c, so that the text can also
   * stand inside an HTML script element ("</script>" never appears).
   */
  static String str(String s) {
    StringBuilder b = new StringBuilder(s.length() + 2).append('"');
    for (int i = 0; i < s.length(); ++i) {
      char c = s.charAt(i);
      if (c == '"' || c == '\\') b.append('\\').append(c);
      else if (c < 0x20 || c == '<' || c == 0x2028 || c == 0x2029) b.append(String.format("\\u%04x", (int) c));
      else b.append(c);
    }
    return b.append('"').toString();
  }

  /** A JSON array of strings. */
  static String strings(List<String> list) {
    StringBuilder b = new StringBuilder("[");
    for (int i = 0; i < list.size(); ++i) b.append(i == 0 ? "" : ",").append(str(list.get(i)));
    return b.append(']').toString();
  }

  /** JSON text made safe inside an HTML script element: '<' only occurs within strings, where \u003c means it. */
  static String forScript(String json) {
    return json.replace("<", "\\u003c").replace("\u2028", "\\u2028").replace("\u2029", "\\u2029");
  }
}
