// A GLSL program built from shader files in the data folder. Must not include any GL, GLUT,
// OpenAL or GTK header.
#pragma once

#include <string>

class ofShader {
public:
    ofShader() = default;
    ~ofShader();
    ofShader(const ofShader&) = delete;
    ofShader& operator=(const ofShader&) = delete;

    // Names via ofToDataPath; an empty name is skipped. Every file that is read and compiles
    // is attached and the program linked. True when at least one shader compiled; read,
    // compile and link failures are logged (a failed link does not change the result).
    bool load(const std::string& vertName, const std::string& fragName, const std::string& geomName = "");
    // When not loaded: logs "begin(): couldn't begin, shader not loaded" (error) and does nothing.
    void begin();
    void end();
    bool isLoaded() const { return loaded; }

private:
    void release();
    unsigned int program = 0;
    bool loaded = false;
    bool linked = false;
};
