// GLSL programs: reading, compiling and linking shader files, and switching them on and off.
#include "ofShader.h"

#include <GL/glew.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "ofGLInternal.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {

// Length 0 or less gives an empty string; the buffer holds one extra zero byte, so the returned
// text is terminated even when the driver fills all length characters.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return "";
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// The compiled shader, or 0 after logging why there is none.
GLuint compileFile(GLenum type, const char* kind, const std::string& name) {
    const std::string path = ofToDataPath(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ofLogError("ofShader") << "load(): couldn't read " << kind << " shader \"" << path << "\"";
        return 0;
    }
    std::ostringstream source;
    // The file is read whole in binary mode, so the compiler gets its bytes unchanged.
    source << in.rdbuf();
    const std::string text = source.str();
    // A null length array makes glShaderSource read up to the terminating zero; text has to live
    // until that call returns.
    const char* sources[] = {text.c_str()};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        ofLogError("ofShader") << "load(): " << kind << " shader \"" << path << "\" failed to compile: "
                               << infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ofShader::~ofShader() { release(); }

// Deleting needs a live context; without one the handle is only forgotten. Both flags drop, so
// begin() refuses until the next load.
void ofShader::release() {
    if (program != 0 && ofGLInternal::contextAlive()) glDeleteProgram(program);
    program = 0;
    loaded = linked = false;
}

bool ofShader::load(const std::string& vertName, const std::string& fragName, const std::string& geomName) {
    // Any earlier program goes first, so a load that fails leaves the shader unloaded.
    release();
    if (!ofGLInternal::contextAlive()) {
        ofLogError("ofShader") << "load(): no GL context";
        return false;
    }
    struct Stage {
        GLenum type;
        const char* kind;
        const std::string& name;
    };
    const Stage stages[] = {{GL_VERTEX_SHADER, "vertex", vertName},
                            {GL_FRAGMENT_SHADER, "fragment", fragName},
                            {GL_GEOMETRY_SHADER, "geometry", geomName}};
    std::vector<GLuint> compiled;
    for (const Stage& stage : stages) {
        // Empty names and files that cannot be read or compiled are both skipped, so a good vertex
        // shader with a broken fragment shader still goes on to link as a program of one stage.
        if (stage.name.empty()) continue;
        if (GLuint shader = compileFile(stage.type, stage.kind, stage.name)) compiled.push_back(shader);
    }
    if (compiled.empty()) return false;
    program = glCreateProgram();
    for (GLuint shader : compiled) glAttachShader(program, shader);
    glLinkProgram(program);
    // Deleting after the link only marks the shaders; GL frees each one when the program it is
    // attached to is deleted.
    for (GLuint shader : compiled) glDeleteShader(shader);  // freed once the program goes
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    linked = status == GL_TRUE;
    if (!linked) ofLogError("ofShader") << "load(): program failed to link: " << infoLog(program, true);
    // loaded is set even after a failed link, so begin() then logs nothing and simply leaves the
    // current program alone.
    loaded = true;
    return true;
}

void ofShader::begin() {
    if (!loaded) {
        ofLogError("ofShader") << "begin(): couldn't begin, shader not loaded";
        return;
    }
    // An unlinked program is never made current.
    if (linked && ofGLInternal::contextAlive()) glUseProgram(program);
}

void ofShader::end() {
    // Mirrors begin(): the fixed pipeline is restored only in the cases where begin() could have
    // switched programs.
    if (loaded && linked && ofGLInternal::contextAlive()) glUseProgram(0);
}
