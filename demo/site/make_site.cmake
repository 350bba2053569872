# Writes the demo's local web site: one page for each address of the main window's links, made from the
# project's own README and the demo's notes, so the links work without a network.
# cmake -DSOURCE_DIR=<repository> -DOUT=<site folder> -P make_site.cmake
cmake_minimum_required(VERSION 3.25)

function(escape_html text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(write_page path title body)
  escape_html("${title}" title_html)
  file(WRITE "${OUT}/${path}"
       "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>${title_html}</title></head>\n"
       "<body><h1>${title_html}</h1>\n${body}\n"
       "<p><a href=\"../tvantorell/index.htm\">Home</a> | <a href=\"../tvantorell/TVantorellDocs.htm\">Docs</a></p>\n"
       "</body></html>\n")
endfunction()

function(text_block file out)
  file(READ "${file}" text)
  escape_html("${text}" text)
  set(${out} "<pre>${text}</pre>" PARENT_SCOPE)
endfunction()

text_block("${SOURCE_DIR}/README.md" readme)
text_block("${SOURCE_DIR}/demo/README.md" demo_notes)

write_page("tvantorell/index.htm" "Form and image printing libraries" "${readme}")
write_page("tvantorell/TVantorellDocs.htm" "The demo program" "${demo_notes}")
foreach(product FormPrinter ImagePrinter)
  string(TOLOWER "${product}" lower)
  write_page("order/tvantorell${lower}.htm" "TVantorell${product}"
             "<p>This is the local copy of the product pages that comes with the demo program. Both printers are part of this project; see the <a href=\"../tvantorell/TVantorellDocs.htm\">documentation</a>.</p>")
endforeach()
write_page("cgi-bin/emg.cgi" "Questions or problems?"
           "<p>The mail form needs the product's web site. For questions about this project, read the <a href=\"../tvantorell/index.htm\">README</a>.</p>")
