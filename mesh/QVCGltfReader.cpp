// glTF 2 models through assimp's glTF 2 importer, called directly so that no other assimp
// importer ever sees the bytes, with a file system of our own: the model comes from memory,
// and an external buffer is read only when it is a regular file inside the model's folder.
#include "mesh/QVCMeshReader.h"

#include "utils/QVByteOrderMark.h"
#include "utils/QVFileExtension.h"

#include <assimp/BaseImporter.h>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/scene.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace QVMesh {

namespace {

namespace fs = std::filesystem;

class Confined_IO : public Assimp::IOSystem {
public:
    // JSON text may start with a byte-order mark, which assimp's parser takes for garbage.
    Confined_IO(std::string main_name, const std::string& main_bytes, std::string folder)
        : m_Main(std::move(main_name)), m_MainBytes(QVUtils::Without_Byte_Order_Mark(main_bytes)),
          m_Folder(std::move(folder))
    {
    }

    bool Exists(const char* file) const override
    {
        return Is_Main(file) || (m_Refused.empty() && Refusal(file, nullptr).empty());
    }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode) override
    {
        if (!file || !mode || std::strchr(mode, 'w') || std::strchr(mode, 'a') ||
            std::strchr(mode, '+'))
            return nullptr;
        if (Is_Main(file))
            return Copy_Of(m_MainBytes);
        // assimp asks first for the name the model gives; when that fails it guesses other
        // names, down to the base name beside the model, which would read a file the model
        // does not name. The first refusal therefore ends every later request.
        if (!m_Refused.empty())
            return nullptr;
        std::string bytes;
        const std::string why = Refusal(file, &bytes);
        if (!why.empty()) {
            m_Refused = "buffer '" + Named(file) + "': " + why;
            return nullptr;
        }
        return Copy_Of(bytes);
    }
    void Close(Assimp::IOStream* stream) override { delete stream; }

    // "buffer 'URI': reason" once a buffer was refused, else empty.
    const std::string& Refused() const { return m_Refused; }

private:
    bool Is_Main(const char* file) const { return file && m_Main == file; }

    static Assimp::IOStream* Copy_Of(std::string_view bytes)
    {
        auto* copy = new uint8_t[bytes.size() ? bytes.size() : 1];
        std::memcpy(copy, bytes.data(), bytes.size());
        return new Assimp::MemoryIOStream(copy, bytes.size(), true);
    }

    // The buffer's name as the model writes it: assimp asks for it behind the model's folder.
    std::string Named(const std::string& file) const
    {
        std::string prefix = m_Folder;
        if (!prefix.empty() && prefix.back() != '/')
            prefix += '/';
        return !prefix.empty() && file.rfind(prefix, 0) == 0 ? file.substr(prefix.size()) : file;
    }

    // Why the file may not be read, or empty when `bytes` (if given) now holds it: it must be
    // a regular file inside the model's folder (after resolving links and "..").
    std::string Refusal(const char* file, std::string* bytes) const
    {
        if (!file || m_Folder.empty())
            return "no other file is read for a model given in memory";
        // assimp would look for "/a/b.bin" inside the model's folder, which is not the file
        // the model names.
        if (Named(file).rfind('/', 0) == 0)
            return "an absolute name (buffers are named relative to the model's folder)";
        std::error_code ec;
        const fs::path folder = fs::canonical(m_Folder, ec);
        if (ec)
            return ec.message();
        const fs::path target = fs::weakly_canonical(fs::path(file), ec);
        if (ec)
            return ec.message();
        const fs::path relative = target.lexically_relative(folder);
        if (relative.empty() || *relative.begin() == "..")
            return "outside the model's folder";
        std::string content, error;
        if (!QVCMeshReader::Read_Regular_File(target.string(), content, error)) {
            const std::string named = target.string() + ": ";
            return error.rfind(named, 0) == 0 ? error.substr(named.size()) : error;
        }
        if (bytes)
            *bytes = std::move(content);
        return "";
    }

    std::string m_Main;
    std::string_view m_MainBytes;
    std::string m_Folder;
    std::string m_Refused;
};

Assimp::BaseImporter* Gltf2_Importer(Assimp::Importer& importer)
{
    for (std::size_t i = 0; i < importer.GetImporterCount(); ++i) {
        const aiImporterDesc* info = importer.GetImporterInfo(i);
        if (info && info->mName && std::strstr(info->mName, "glTF2"))
            return importer.GetImporter(i);
    }
    return nullptr;
}

struct Key_Hash {
    std::size_t operator()(const OpenMesh::Vec3d& p) const
    {
        std::size_t h = 0;
        for (int k = 0; k < 3; ++k)
            h = h * 1000003u ^ std::hash<double>()(p[k]);
        return h;
    }
};

class Scene_Collector {
public:
    Scene_Collector(const aiScene& scene, QVCMeshData& data) : m_Scene(scene), m_Data(data) {}

    bool Node(const aiNode* node, const aiMatrix4x4& parent, int depth, std::string& why)
    {
        if (!node)
            return true;
        if (depth > 256) {
            why = "the node tree is too deep";
            return false;
        }
        const aiMatrix4x4 transform = parent * node->mTransformation;
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            const unsigned index = node->mMeshes[i];
            if (index >= m_Scene.mNumMeshes || !m_Scene.mMeshes[index]) {
                why = "a node names a mesh the file does not have";
                return false;
            }
            if (!Mesh(*m_Scene.mMeshes[index], transform, why))
                return false;
        }
        for (unsigned i = 0; i < node->mNumChildren; ++i)
            if (!Node(node->mChildren[i], transform, depth + 1, why))
                return false;
        return true;
    }

private:
    bool Mesh(const aiMesh& mesh, const aiMatrix4x4& transform, std::string& why)
    {
        if (mesh.mNormals)
            m_Data.Has_Normals = true;
        std::vector<int> index(mesh.mNumVertices, -1);
        std::vector<int> corners;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices < 3)
                continue; // points and lines are no surface
            corners.clear();
            for (unsigned c = 0; c < face.mNumIndices; ++c) {
                const unsigned v = face.mIndices[c];
                if (v >= mesh.mNumVertices) {
                    why = "mesh '" + std::string(mesh.mName.C_Str()) + "' has a face index " +
                          std::to_string(v) + " beyond its " +
                          std::to_string(mesh.mNumVertices) + " vertices";
                    return false;
                }
                if (index[v] < 0 && !Vertex(mesh, transform, v, index[v], why))
                    return false;
                corners.push_back(index[v]);
            }
            for (std::size_t i = 1; i + 1 < corners.size(); ++i)
                m_Data.Triangles.push_back({corners[0], corners[i], corners[i + 1]});
            ++m_Data.Polygons;
        }
        return true;
    }

    // glTF splits a vertex wherever its normal or texture coordinate changes; positions that
    // coincide are one vertex of the surface.
    bool Vertex(const aiMesh& mesh, const aiMatrix4x4& transform, unsigned v, int& out,
                std::string& why)
    {
        const aiVector3D p = transform * mesh.mVertices[v];
        OpenMesh::Vec3d point(p.x, p.y, p.z);
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(point[k]) || std::abs(point[k]) > FLT_MAX) {
                why = "a vertex position is not a finite number";
                return false;
            }
            if (point[k] == 0.0)
                point[k] = 0.0;
        }
        auto [it, added] = m_Index.emplace(point, static_cast<int>(m_Data.Points.size()));
        if (added)
            m_Data.Points.push_back(point);
        out = it->second;
        return true;
    }

    const aiScene& m_Scene;
    QVCMeshData& m_Data;
    std::unordered_map<OpenMesh::Vec3d, int, Key_Hash> m_Index;
};

std::uint32_t Little_32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k)
        value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

// The binary container's own lengths, checked before assimp sizes any buffer by them: the
// header's length is the file's, and every chunk lies inside the file.
bool Check_Glb(const std::string& bytes, std::string& why)
{
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) {
        why = "not a binary glTF file";
        return false;
    }
    if (Little_32(bytes, 4) != 2) {
        why = "binary glTF version " + std::to_string(Little_32(bytes, 4)) + " (2 is read)";
        return false;
    }
    if (Little_32(bytes, 8) != bytes.size()) {
        why = "the header gives a length of " + std::to_string(Little_32(bytes, 8)) +
              " bytes, the file has " + std::to_string(bytes.size());
        return false;
    }
    for (std::size_t at = 12; at < bytes.size();) {
        if (bytes.size() - at < 8) {
            why = "byte " + std::to_string(at) + ": a chunk header is cut short";
            return false;
        }
        const std::uint64_t length = Little_32(bytes, at);
        if (length > bytes.size() - at - 8) {
            why = "byte " + std::to_string(at) + ": a chunk of " + std::to_string(length) +
                  " bytes runs past the end of the file";
            return false;
        }
        at += 8 + static_cast<std::size_t>(length);
    }
    return true;
}

bool Is_Token_Char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$&^_.+-/", c);
}

// One data URI as JSON writes it (an escaped "\/" is a slash): "data:" MIME type, parameters,
// ";base64," and well-formed base64. assimp 5.2 mis-reads other forms, past the end of its
// buffer for some (found by fuzzing).
bool Is_Base64_Data_Uri(std::string uri)
{
    for (std::size_t at = uri.find("\\/"); at != std::string::npos; at = uri.find("\\/", at))
        uri.erase(at, 1);
    const std::size_t comma = uri.find(',');
    if (uri.compare(0, 5, "data:") != 0 || comma == std::string::npos || comma < 12 ||
        uri.compare(comma - 7, 7, ";base64") != 0)
        return false;
    for (std::size_t i = 5; i < comma - 7; ++i)
        if (!Is_Token_Char(uri[i]) && uri[i] != ';' && uri[i] != '=')
            return false;
    const std::string payload = uri.substr(comma + 1);
    if (payload.size() % 4 != 0)
        return false;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        const char c = payload[i];
        const bool padding = c == '=' && i + 2 >= payload.size() &&
                             payload.find_first_not_of('=', i) == std::string::npos;
        if (!padding && !std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/')
            return false;
    }
    return true;
}

// Every JSON string that starts with "data:" must be such a URI.
bool Check_Data_Uris(const std::string& bytes, std::string& why)
{
    for (std::size_t at = bytes.find("\"data:"); at != std::string::npos;
         at = bytes.find("\"data:", at + 1)) {
        std::size_t end = at + 1;
        while (end < bytes.size() && bytes[end] != '"')
            end += bytes[end] == '\\' ? 2 : 1;
        if (end >= bytes.size() || !Is_Base64_Data_Uri(bytes.substr(at + 1, end - at - 1))) {
            why = "byte " + std::to_string(at) + ": a data: URI that is not base64 data";
            return false;
        }
    }
    return true;
}

} // namespace

bool Read_Gltf(const std::string& bytes, const std::string& name, const std::string& folder,
               QVCMeshData& data, std::string& error)
{
    std::string why;
    if ((QVUtils::Lower_Extension(name) == ".glb" && !Check_Glb(bytes, why)) ||
        !Check_Data_Uris(bytes, why)) {
        error = name + ": " + why;
        return false;
    }
    // Setting up an importer registers every format assimp knows, which costs more than
    // reading a small model: one per thread is kept.
    static thread_local Assimp::Importer importer;
    Assimp::BaseImporter* gltf = Gltf2_Importer(importer);
    if (!gltf) {
        error = name + ": this build has no glTF 2 reader";
        return false;
    }
    // The model is served from memory under its own name; other names go through the checks.
    const std::string main_name =
        (folder.empty() ? fs::path(name).filename() : fs::path(folder) / fs::path(name).filename())
            .string();
    Confined_IO io(main_name, bytes, folder);
    std::unique_ptr<aiScene> scene;
    try {
        scene.reset(gltf->ReadFile(&importer, main_name, &io));
    } catch (...) {
        scene.reset();
    }
    if (!scene) {
        const std::string why = io.Refused().empty() ? gltf->GetErrorText() : io.Refused();
        error = name + ": " + (why.empty() ? "not a glTF 2 model" : why);
        return false;
    }
    Scene_Collector collector(*scene, data);
    if (!collector.Node(scene->mRootNode, aiMatrix4x4(), 0, why)) {
        error = name + ": " + why;
        return false;
    }
    return true;
}

} // namespace QVMesh
